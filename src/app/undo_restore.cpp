#include "src/app/undo_restore.h"

#include "src/app/control_register.h"
#include "src/app/register_layout.h"
#include "src/app/slider_apply.h"
#include "src/app/state.h"
#include "src/lowlevel.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace undo
{
namespace
{

// An item's apply may change others (a side tap lowers Tap 2, a register
// switch sets its main-panel twin); a later pass puts those back.
constexpr int kPasses = 3;

bool differs(int item, const PanelSettings &target)
{
    return currentValue(settingItems()[item]) != target.values[item];
}

void applySliderAt(int control, double value)
{
    ui::setCtrlVal(PANELMAIN, control, value);
    applySlider(PANELMAIN, control);
}

// Gives the item its value in the target and applies it.
void applyItem(int item, double value)
{
    const Item &it = settingItems()[item];
    switch (it.kind) {
    case ItemKind::MainSwitch:
        ui::setCtrlVal(PANELMAIN, it.id, static_cast<int>(value));
        commitSwitch(PANELMAIN, it.id);
        break;
    case ItemKind::Slider:
        applySliderAt(it.id, value);
        break;
    case ItemKind::PrebufMode:
        // The mode is read by the next apply of a tap.
        ui::setCtrlVal(PANEL3WIRE, it.id, static_cast<int>(value));
        break;
    case ItemKind::RegisterBit:
        ui::setCtrlVal(PANEL3WIRE, reglayout::switchOf(it.id), static_cast<int>(value));
        commitSwitch(PANEL3WIRE, reglayout::switchOf(it.id));
        break;
    }
}

void applyDifferences(const PanelSettings &target)
{
    for (int item = 0; item < kItemCount; ++item)
        if (differs(item, target))
            applyItem(item, target.values[item]);
}

// A mirror slider keeps its value when its polarity switch changes, so the
// panel may have shown a pair that no apply gives now; the values are shown
// as they were, as a settings restore shows them, and the board keeps the
// code the applies sent.
void showSliderValuesHeld(const PanelSettings &target)
{
    for (int item = 0; item < kItemCount; ++item)
        if (settingItems()[item].kind == ItemKind::Slider && differs(item, target))
            ui::setCtrlVal(PANELMAIN, settingItems()[item].id, target.values[item]);
}

// The codes the DACs held, sent again where they differ; codes worked out
// for another chip are left to the applies.
void sendCodesHeld(const SentCodes &codes)
{
    if (codes.chip != ChipVariant)
        return;
    const SentCodes now = currentCodes();
    for (int channel = 0; channel < static_cast<int>(codes.codes.size()); ++channel)
        if (now.codes[channel] != codes.codes[channel])
            dac_write(channel, codes.codes[channel], 0);
}

} // namespace

void bringPanelTo(const PanelSettings &target, const SentCodes &codes, std::optional<int> first)
{
    if (first && differs(*first, target))
        applyItem(*first, target.values[*first]);
    for (int pass = 0; pass < kPasses && currentSettings() != target; ++pass)
        applyDifferences(target);
    showSliderValuesHeld(target);
    sendCodesHeld(codes);
}

} // namespace undo
