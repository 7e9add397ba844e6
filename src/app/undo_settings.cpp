#include "src/app/undo_settings.h"

#include <cmath>

#include "platform/board/register_bits.h"
#include "src/app/fixed_point_text.h"
#include "src/app/panel_values.h"
#include "src/app/register_layout.h"
#include "src/app/slider_table.h"
#include "src/app/state.h"
#include "src/lowlevel.h"
#include "ui/main_uir.h"

namespace undo
{
namespace
{

struct NamedControl {
    int control;
    const char *name;
};

constexpr std::array<NamedControl, 10> kMainSwitches{{
    {PANELMAIN_RING_INV1, "Tap 1 inversion"},
    {PANELMAIN_RING_INV2, "Tap 2 inversion"},
    {PANELMAIN_RING_INV3, "Tap 3 inversion"},
    {PANELMAIN_RING_INV4, "Tap 4 inversion"},
    {PANELMAIN_DLYADJ_POLARITY, "Delay polarity"},
    {PANELMAIN_SKEW_P_O, "Skew polarity"},
    {PANELMAIN_CH8_AN, "Analogue cell 8"},
    {PANELMAIN_CH9_AN, "Analogue cell 9"},
    {PANELMAIN_CH10_AN, "Analogue cell 10"},
    {PANELMAIN_CH11_AN, "Analogue cell 11"},
}};

constexpr std::array<NamedControl, 15> kSliderNames{{
    {PANELMAIN_NUM_XADJ, "Eye Cross"},
    {PANELMAIN_NUM_VDDSHD, "Data Peak"},
    {PANELMAIN_NUM_PHADJ, "Clock Multiplier"},
    {PANELMAIN_NUM_VTH, "VTH"},
    {PANELMAIN_NUM_AMPLADJ, "1/8 Analog Amplitude"},
    {PANELMAIN_NUM_VDDSHC, "Clock Peak"},
    {PANELMAIN_NUM_CLKAMPL, "Clock Amplitude"},
    {PANELMAIN_NUM_TUNE1, "Tap 1"},
    {PANELMAIN_NUM_TUNE2, "Tap 2"},
    {PANELMAIN_NUM_TUNE3, "Tap 3"},
    {PANELMAIN_NUM_TUNE4, "Tap 4"},
    {PANELMAIN_NUM_DLYADJ, "Delay (Clock)"},
    {PANELMAIN_NUM_SKEW, "Skew (Data)"},
    {PANELMAIN_NUM_DLYADJ_2, "Delay (Data)"},
    {PANELMAIN_NUM_SKEW_2, "Skew (Clock)"},
}};

constexpr std::array<Item, kItemCount> buildItems()
{
    std::array<Item, kItemCount> items{};
    int next = 0;
    for (const NamedControl &s : kMainSwitches)
        items[next++] = {ItemKind::MainSwitch, s.control};
    for (int i = 0; i < sliders::kResetOrder.count; ++i)
        items[next++] = {ItemKind::Slider, sliders::kResetOrder.controls[i]};
    for (const sliders::Slider &slider : sliders::kSliders)
        if (slider.resetPosition == sliders::kNotInOrder)
            items[next++] = {ItemKind::Slider, slider.control};
    items[next++] = {ItemKind::PrebufMode, PANEL3WIRE_PREBUF_CTRL};
    for (const board::RegisterBit &bit : board::kRegisterBits)
        if (!bit.writesNothing)
            items[next++] = {ItemKind::RegisterBit, bit.bit};
    return items;
}
constexpr std::array<Item, kItemCount> kItems = buildItems();

constexpr bool everyItemFilled()
{
    for (const Item &item : kItems)
        if (item.kind != ItemKind::RegisterBit && item.id == 0)
            return false;
    return sliders::kResetOrder.count == 13 && kItems.back().kind == ItemKind::RegisterBit;
}
static_assert(everyItemFilled(), "ten switches, fifteen sliders, the mode and 29 bits");

template <std::size_t N> const char *nameIn(const std::array<NamedControl, N> &names, int control)
{
    for (const NamedControl &named : names)
        if (named.control == control)
            return named.name;
    return "";
}

std::string itemName(const Item &item)
{
    switch (item.kind) {
    case ItemKind::MainSwitch:
        return nameIn(kMainSwitches, item.id);
    case ItemKind::Slider:
        return nameIn(kSliderNames, item.id);
    case ItemKind::PrebufMode:
        return "Pre-buffer mode";
    case ItemKind::RegisterBit:
        return "Bit " + std::to_string(item.id) + " (" + board::kRegisterBits[item.id].name + ")";
    }
    return {};
}

// As many decimals as show one step of the slider: 2 for 0.01, 5 for 0.00075.
int decimalsOfStep(double step)
{
    int decimals = 2;
    while (decimals < 6) {
        const double scaled = step * std::pow(10.0, decimals);
        if (std::fabs(scaled - std::round(scaled)) < 1e-6)
            break;
        ++decimals;
    }
    return decimals;
}

std::optional<int> indexOf(ItemKind kind, int id)
{
    for (int i = 0; i < kItemCount; ++i)
        if (kItems[i].kind == kind && kItems[i].id == id)
            return i;
    return std::nullopt;
}

} // namespace

const std::array<Item, kItemCount> &settingItems()
{
    return kItems;
}

double currentValue(const Item &item)
{
    switch (item.kind) {
    case ItemKind::MainSwitch:
        return intValueOf(PANELMAIN, item.id);
    case ItemKind::Slider:
        return doubleValueOf(PANELMAIN, item.id);
    case ItemKind::PrebufMode:
        return intValueOf(PANEL3WIRE, item.id);
    case ItemKind::RegisterBit:
        return reglayout::bitOf(AmpRegImage, item.id) ? 1.0 : 0.0;
    }
    return 0.0;
}

PanelSettings currentSettings()
{
    PanelSettings settings;
    for (int i = 0; i < kItemCount; ++i)
        settings.values[i] = currentValue(kItems[i]);
    return settings;
}

SentCodes currentCodes()
{
    SentCodes sent{ChipVariant, {}};
    for (int channel = 0; channel < static_cast<int>(sent.codes.size()); ++channel)
        sent.codes[channel] = lastDacCode(channel);
    return sent;
}

std::optional<int> itemOfControl(int panel, int control)
{
    if (panel == PANELMAIN)
        return sliders::find(control) ? indexOf(ItemKind::Slider, control)
                                      : indexOf(ItemKind::MainSwitch, control);
    if (panel != PANEL3WIRE)
        return std::nullopt;
    if (control == PANEL3WIRE_PREBUF_CTRL)
        return indexOf(ItemKind::PrebufMode, control);
    if (const reglayout::BitSwitches *row = reglayout::bitOfRegisterSwitch(control))
        return indexOf(ItemKind::RegisterBit, row->bit);
    return std::nullopt;
}

std::optional<int> firstDifference(const PanelSettings &a, const PanelSettings &b)
{
    for (int i = 0; i < kItemCount; ++i)
        if (a.values[i] != b.values[i])
            return i;
    return std::nullopt;
}

std::string valueText(int item, double value)
{
    const Item &it = kItems[item];
    switch (it.kind) {
    case ItemKind::Slider:
        return fixedPointText(value, decimalsOfStep(sliders::find(it.id)->step));
    case ItemKind::PrebufMode:
        return value != 0.0 ? "AUTO" : "Manual";
    case ItemKind::MainSwitch:
    case ItemKind::RegisterBit:
        break;
    }
    return value != 0.0 ? "1" : "0";
}

std::string changeText(int item, double before, double after)
{
    return itemName(kItems[item]) + ": " + valueText(item, before) + " → " + valueText(item, after);
}

} // namespace undo
