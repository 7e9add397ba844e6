/*
 * Hands the Edit menu's items to the undo steps and the full reset; a message appears only when a
 * step was really undone or redone.
 */
#include "src/app/edit_menu.h"

#include "src/app/control_reset.h"
#include "src/app/undo_recording.h"
#include "ui/toolkit.h"

void EditUndo(int, int, void *, int panel)
{
    if (const auto name = undo::undoStep())
        ui::showPanelMessage(panel, "Undone: " + *name);
}

void EditRedo(int, int, void *, int panel)
{
    if (const auto name = undo::redoStep())
        ui::showPanelMessage(panel, "Redone: " + *name);
}

void EditResetAll(int, int, void *, int)
{
    resetAllToDefaults();
}
