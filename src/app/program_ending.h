// How the program ends: Quit, and the endings the operator did not choose
// (a signal, the desktop's logout, the display going away), each saving the
// settings file once.
#pragma once

#include <string>

// The settings file restored at start and saved at the end.
void setSettingsFile(const std::string &path);
const std::string &settingsFile();

// Quit's ending: the timers suspended, the settings saved (a failed save is
// told in a box), the board handle forgotten, the event loop ended with
// status 0. Once an ending has begun, further requests change nothing.
void quitProgram();

// From now on the program can end again: a logout, a shutdown, a closed
// terminal or Ctrl+C end it as Quit does (a failed save told on standard
// error), those that came before this call as soon as the loop runs (a box's
// loop included); the desktop's save request at logout saves; when the
// display goes, the settings are saved on the way out.
void armEndings();

// Callback of the "Quit" button: quitProgram on the commit event. Returns 0.
int QuitAll(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);

// Forgets the settings file and the ending of the last run (tests).
void resetProgramEnding();
