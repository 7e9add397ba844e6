/*
 * Keeps one table of the controls a sweep can step, and reads and operates them through the UI
 * toolkit. Entries hold the address of a panel's handle, not its value, so the table can be built
 * before the panels are loaded. Each access branches on the kind: switches work in whole numbers
 * with a fixed range, sliders in doubles with the limits the toolkit reports.
 */
#include "sweep/swept_control.h"

#include <cmath>

#include "platform/board/register_bits.h"
#include "src/app/panel_values.h"
#include "src/app/register_layout.h"
#include "src/app/slider_table.h"
#include "src/app/state.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace sweep
{
namespace
{

constexpr const char *kSliderScale = "the slider's own scale";
constexpr const char *kTapScale = "full output amplitude";
constexpr const char *kSwitchScale = "switch state (0 off, 1 on)";

// Drops trailing spaces only. A label of nothing but spaces comes back empty, and sweptControls()
// then asks again at its next call.
std::string labelOf(int panel, int control)
{
    std::string label;
    ui::getCtrlAttribute(panel, control, ui::ATTR_LABEL_TEXT, &label);
    while (!label.empty() && label.back() == ' ')
        label.pop_back();
    return label;
}

std::vector<SweptControl> buildControls()
{
    std::vector<SweptControl> controls;
    // Slider labels stay empty here; sweptControls() fills them in.
    for (const sliders::Slider &slider : sliders::kSliders)
        controls.push_back({slider.remoteHeader,
                            {},
                            slider.tap != 0 ? kTapScale : kSliderScale,
                            ControlKind::Slider,
                            &PANELMAIN,
                            slider.control});
    for (const board::RegisterBit &bit : board::kRegisterBits) {
        if (bit.writesNothing)
            continue;
        // The bit number makes both the name and the index into kBitSwitches: bit 5 becomes
        // "REGister:BIT5" with the switch at index 5.
        controls.push_back({"REGister:BIT" + std::to_string(bit.bit),
                            std::string(bit.name) + " (bit " + std::to_string(bit.bit) + ")", kSwitchScale,
                            ControlKind::Switch, &PANEL3WIRE,
                            reglayout::kBitSwitches[static_cast<size_t>(bit.bit)].registerSwitch});
    }
    return controls;
}

} // namespace

const std::vector<SweptControl> &sweptControls()
{
    // Built once and never resized, with only labels written later, so pointers to entries stay
    // valid and can be kept or compared.
    static std::vector<SweptControl> controls = buildControls();
    // A slider's label is read from its panel, which is loaded after the table is first built.
    for (SweptControl &control : controls)
        if (control.kind == ControlKind::Slider && control.label.empty())
            control.label = labelOf(*control.panel, control.control);
    return controls;
}

const SweptControl *findSweptControl(const std::string &name)
{
    // The match is exact, letter case included.
    for (const SweptControl &control : sweptControls())
        if (control.name == name)
            return &control;
    return nullptr;
}

Range rangeNow(const SweptControl &control)
{
    if (control.kind == ControlKind::Switch)
        return {0.0, 1.0};
    // Asked anew at each call, as a slider's limits can move.
    Range range{0.0, 0.0};
    ui::getCtrlAttribute(*control.panel, control.control, ui::ATTR_MIN_VALUE, &range.minimum);
    ui::getCtrlAttribute(*control.panel, control.control, ui::ATTR_MAX_VALUE, &range.maximum);
    return range;
}

double valueNow(const SweptControl &control)
{
    if (control.kind == ControlKind::Switch)
        return intValueOf(*control.panel, control.control);
    return doubleValueOf(*control.panel, control.control);
}

int applyValue(const SweptControl &control, double value)
{
    // The switch takes an int, so the value is rounded, not cut off: 0.6 sets 1, 0.4 sets 0.
    if (control.kind == ControlKind::Switch)
        return ui::operateCtrl(*control.panel, control.control, static_cast<int>(std::lround(value)));
    return ui::operateCtrl(*control.panel, control.control, value);
}

} // namespace sweep
