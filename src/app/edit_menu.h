// The Edit menu's items: undo and redo of the last setting's change, and the
// reset of every setting.
#pragma once

void EditUndo(int menuBar, int menuItem, void *callbackData, int panel);
void EditRedo(int menuBar, int menuItem, void *callbackData, int panel);
void EditResetAll(int menuBar, int menuItem, void *callbackData, int panel);
