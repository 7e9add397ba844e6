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

// The main panel's switches that write a register bit: the two clock
// buttons, then the twins of the register panel's switches in the order of
// the bits they write.
std::vector<int> registerSwitchesOfMainPanel()
{
    std::vector<int> controls{PANELMAIN_CLOCK0, PANELMAIN_CLOCK1};
    for (const board::RegisterBit &row : board::kRegisterBits)
        if (row.twinBit != board::kNoTwin)
            controls.push_back(reglayout::kBitSwitches[row.twinBit].mainTwin);
    return controls;
}

// The bit a main-panel switch writes; the clock buttons write the output clock's.
const board::RegisterBit *bitOf(int control)
{
    if (control == PANELMAIN_CLOCK0 || control == PANELMAIN_CLOCK1)
        return &board::kRegisterBits[reglayout::kOutputClockBit];
    if (const std::optional<int> bit = reglayout::bitOfMainSwitch(control))
        return &board::kRegisterBits[*bit];
    return nullptr;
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
    const std::string step = ", step " + formatted("%g", slider.step);
    if (*slider.rangeText != '\0')
        return std::string("Range ") + slider.rangeText + step;
    const char *format = slider.tap != 0 ? "%g" : "%.2f";
    return "Range " + formatted(format, minimum) + " to " + formatted(format, maximum) + step;
}

std::string sliderTooltip(const daccalc::Slider &slider, int chipVariant)
{
    std::string tip = drivenDac(slider, chipVariant) + "\n" + rangeAndStep(slider);
    if (*slider.unit != '\0')
        tip += std::string("\n") + slider.unit;
    return tip;
}

std::string switchTooltip(int control, const board::RegisterBit &row)
{
    std::string tip =
        "Sets register bit " + std::to_string(row.bit) + ": " + row.meaning + " (" + row.states + ")";
    const reglayout::BitSwitches *twin = reglayout::rowOfMainTwin(control);
    if (twin && twin->bit != row.bit)
        tip += "\nIts twin on the register panel sets bit " + std::to_string(twin->bit);
    return tip;
}

} // namespace

std::string controlTooltip(int control, int chipVariant)
{
    if (const daccalc::Slider *slider = daccalc::findSlider(control))
        return sliderTooltip(*slider, chipVariant);
    if (const board::RegisterBit *row = bitOf(control))
        return switchTooltip(control, *row);
    return "";
}

void showControlTooltips()
{
    for (const sliders::Slider &slider : sliders::kSliders)
        ui::setCtrlAttribute(PANELMAIN, slider.control, ui::ATTR_TOOLTIP_DETAILS,
                             sliderTooltip(slider, ChipVariant));
    for (const int control : registerSwitchesOfMainPanel())
        ui::setCtrlAttribute(PANELMAIN, control, ui::ATTR_TOOLTIP_DETAILS,
                             switchTooltip(control, *bitOf(control)));
}
