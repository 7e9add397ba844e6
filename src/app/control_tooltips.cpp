#include "src/app/control_tooltips.h"

#include <cstdio>

#include "src/app/dac_calc.h"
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

// One row per switch: the register bit it sets and what the bit means.
struct SwitchBit {
    int control;
    int bit;
    const char *meaning;
    const char *states;
    int twinBit; // the bit the register panel's twin sets, when it differs; -1 otherwise
};
constexpr SwitchBit kSwitches[] = {
    {PANELMAIN_RING_INV1, 30, "Tap 1 inversion", "OFF 0, ON 1", -1},
    {PANELMAIN_RING_INV2, 29, "Tap 2 inversion", "OFF 0, ON 1", -1},
    {PANELMAIN_RING_INV3, 28, "Tap 3 inversion", "OFF 0, ON 1", -1},
    {PANELMAIN_RING_INV4, 27, "Tap 4 inversion", "OFF 0, ON 1", -1},
    {PANELMAIN_CH8_AN, 7, "analogue 1/8 cell 8", "OFF 0, ON 1", -1},
    {PANELMAIN_CH9_AN, 6, "analogue 1/8 cell 9", "OFF 0, ON 1", -1},
    {PANELMAIN_CH10_AN, 5, "analogue 1/8 cell 10", "OFF 0, ON 1", -1},
    {PANELMAIN_CH11_AN, 4, "analogue 1/8 cell 11", "OFF 0, ON 1", -1},
    {PANELMAIN_DLYADJ_POLARITY, 26, "coarse delay polarity", "Opposite Delay 0, Parallel Delay 1", 25},
    {PANELMAIN_SKEW_P_O, 25, "fine delay (skew) polarity", "Opposite Delay 0, Parallel Delay 1", 26},
    {PANELMAIN_CLOCK0, 24, "output clock; a click selects the other clock", "clock 0: 0, clock 1: 1", -1},
    {PANELMAIN_CLOCK1, 24, "output clock; a click selects the other clock", "clock 0: 0, clock 1: 1", -1},
};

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

std::string switchTooltip(const SwitchBit &sw)
{
    std::string tip =
        "Sets register bit " + std::to_string(sw.bit) + ": " + sw.meaning + " (" + sw.states + ")";
    if (sw.twinBit >= 0)
        tip += "\nIts twin on the register panel sets bit " + std::to_string(sw.twinBit);
    return tip;
}

} // namespace

std::string controlTooltip(int control, int chipVariant)
{
    if (const daccalc::Slider *slider = daccalc::findSlider(control))
        return sliderTooltip(*slider, chipVariant);
    for (const SwitchBit &sw : kSwitches)
        if (sw.control == control)
            return switchTooltip(sw);
    return "";
}

void showControlTooltips()
{
    for (const int control : kSliders)
        ui::setCtrlAttribute(PANELMAIN, control, ui::ATTR_TOOLTIP_DETAILS,
                             controlTooltip(control, ChipVariant));
    for (const SwitchBit &sw : kSwitches)
        ui::setCtrlAttribute(PANELMAIN, sw.control, ui::ATTR_TOOLTIP_DETAILS, switchTooltip(sw));
}
