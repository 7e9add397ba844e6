// The File menu's macro items: "Record Macro...", "Stop Recording" and
// "Run Macro...", registered under their callback names.
#pragma once

namespace remote
{

// Registers the three menu callbacks and starts telling the recorder about
// the person's changes.
void installMacroMenu();
// Stops a recording and the telling (the program is ending).
void removeMacroMenu();

// The menu callbacks.
void RecordMacro(int menuBar, int menuItem, void *callbackData, int panel);
void StopRecording(int menuBar, int menuItem, void *callbackData, int panel);
void RunMacro(int menuBar, int menuItem, void *callbackData, int panel);

} // namespace remote
