/*
 * Builds a control's context menu from the undo item table, so a control without an undo item gets
 * no entries. The entries are closures that run later, when one is picked.
 */
#include "src/app/control_menu.h"

#include <optional>

#include "src/app/control_reset.h"
#include "src/app/fine_adjust.h"
#include "src/app/panel_values.h"
#include "src/app/slider_table.h"
#include "src/app/state.h"
#include "src/app/undo_settings.h"

namespace
{

// What a paste of the value gives: the number as a remote command takes it.
std::string copiedValue(int panel, int control, int item)
{
    // The getter must match what the control holds: a double for a slider item, an int for the
    // others.
    const bool slider = undo::settingItems()[item].kind == undo::ItemKind::Slider;
    return undo::valueText(item, slider ? doubleValueOf(panel, control) : intValueOf(panel, control));
}

} // namespace

std::vector<ui::ContextMenuEntry> controlMenuEntries(int panel, int control)
{
    const std::optional<int> item = undo::itemOfControl(panel, control);
    if (!item)
        return {};
    std::vector<ui::ContextMenuEntry> entries{{"Reset to Default", [=] { resetControl(panel, control); }}};
    if (panel == PANELMAIN && sliders::find(control))
        entries.push_back({"Fine adjust...", [=] { openFinePanel(panel, control); }});
    // The item is fixed now, but the value is read when the entry is picked.
    entries.push_back({"Copy value", [=] { ui::copyToClipboard(copiedValue(panel, control, *item)); }});
    return entries;
}
