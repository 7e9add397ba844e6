#include "src/app/control_tooltips.h"

#include <cstdio>
#include <vector>

#include "src/app/dac_calc.h"
#include "src/app/register_layout.h"
#include "src/app/state.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace
{

constexpr int kChannelsPerDac = 8;

constexpr int kSliders[] = {
    PANELMAIN_NUM_XADJ,     PANELMAIN_NUM_VDDSHD, PANELMAIN_NUM_PHADJ,   PANELMAIN_NUM_VTH,
    PANELMAIN_NUM_AMPLADJ,  PANELMAIN_NUM_VDDSHC, PANELMAIN_NUM_CLKAMPL, PANELMAIN_NUM_TUNE1,
    PANELMAIN_NUM_TUNE2,    PANELMAIN_NUM_TUNE3,  PANELMAIN_NUM_TUNE4,   PANELMAIN_NUM_DLYADJ,
    PANELMAIN_NUM_DLYADJ_2, PANELMAIN_NUM_SKEW,   PANELMAIN_NUM_SKEW_2,
};

// The main panel's switches that write a register bit: the twins of the
// register panel's switches, and the two clock buttons.
std::vector<int> registerSwitchesOfMainPanel()
{
    std::vector<int> controls{PANELMAIN_CLOCK0, PANELMAIN_CLOCK1};
    for (const reglayout::RegisterBit &row : reglayout::kRegisterBits)
        if (row.mainSwitch != reglayout::kNoSwitch)
            controls.push_back(row.mainSwitch);
    return controls;
}

// The bit a main-panel switch writes; the clock buttons write the output clock's.
const reglayout::RegisterBit *bitOf(int control)
{
    if (control == PANELMAIN_CLOCK0 || control == PANELMAIN_CLOCK1)
        return &reglayout::kRegisterBits[reglayout::kOutputClockBit];
    return reglayout::bitOfMainSwitch(control);
}

std::string formatted(const char *format, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string drivenDac(const daccalc::Slider &slider, int chipVariant)
{
    const int channel = slider.channel[chipVariant != 0 ? 1 : 0];
    if (channel == daccalc::kNoDac)
        return std::string("Drives no DAC on a ") + (chipVariant != 0 ? "VORX_4271" : "VORX_4270") + " board";
    return "Drives DAC " + std::to_string(channel / kChannelsPerDac) + ", channel " +
           std::to_string(channel % kChannelsPerDac) + " (board channel " + std::to_string(channel) + ")";
}

std::string rangeAndStep(const daccalc::Slider &slider)
{
    double minimum = 0.0;
    double maximum = 0.0;
    ui::getCtrlAttribute(PANELMAIN, slider.control, ui::ATTR_MIN_VALUE, &minimum);
    ui::getCtrlAttribute(PANELMAIN, slider.control, ui::ATTR_MAX_VALUE, &maximum);
    if (slider.control == PANELMAIN_NUM_TUNE2)
        return "Range 0 to what Tap 1, Tap 3 and Tap 4 leave (at most 1), step " +
               formatted("%g", slider.wheelStep);
    const char *format = slider.tap != 0 ? "%g" : "%.2f";
    return "Range " + formatted(format, minimum) + " to " + formatted(format, maximum) + ", step " +
           formatted("%g", slider.wheelStep);
}

std::string unitOf(const daccalc::Slider &slider)
{
    if (slider.tap != 0)
        return "Unit: the full output amplitude (0.125 is one eighth)";
    switch (slider.readout) {
    case daccalc::Readout::EyeCrossPercent:
        return "Eye crossing in % = 12.5 x (value + 4), shown under the slider";
    case daccalc::Readout::ClockAmplitudeMillivolts:
        return "Clock amplitude in mV = 400 x (value + 2), shown beside the slider";
    case daccalc::Readout::None:
        break;
    }
    return "";
}

std::string sliderTooltip(const daccalc::Slider &slider, int chipVariant)
{
    std::string tip = drivenDac(slider, chipVariant) + "\n" + rangeAndStep(slider);
    if (const std::string unit = unitOf(slider); !unit.empty())
        tip += "\n" + unit;
    return tip;
}

std::string switchTooltip(int control, const reglayout::RegisterBit &row)
{
    std::string tip =
        "Sets register bit " + std::to_string(row.bit) + ": " + row.meaning + " (" + row.states + ")";
    const reglayout::RegisterBit *twin = reglayout::bitOfRegisterSwitch(reglayout::registerTwinOf(control));
    if (twin && twin->bit != row.bit)
        tip += "\nIts twin on the register panel sets bit " + std::to_string(twin->bit);
    return tip;
}

} // namespace

std::string controlTooltip(int control, int chipVariant)
{
    if (const daccalc::Slider *slider = daccalc::findSlider(control))
        return sliderTooltip(*slider, chipVariant);
    if (const reglayout::RegisterBit *row = bitOf(control))
        return switchTooltip(control, *row);
    return "";
}

void showControlTooltips()
{
    for (const int control : kSliders)
        ui::setCtrlAttribute(PANELMAIN, control, ui::ATTR_TOOLTIP_DETAILS,
                             controlTooltip(control, ChipVariant));
    for (const int control : registerSwitchesOfMainPanel())
        ui::setCtrlAttribute(PANELMAIN, control, ui::ATTR_TOOLTIP_DETAILS,
                             switchTooltip(control, *bitOf(control)));
}
