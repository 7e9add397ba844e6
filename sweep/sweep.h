// The sweep: start-up's one call, startSweep(), subscribes the program's one
// sweep to the read-back and binds the "Sweep..." menu item; the window is
// made when it is first opened.
#pragma once

#include "sweep/sweep_run.h"

// Start-up's one call.
void startSweep();

// Menu callback: Monitors, "Sweep...".
void open_sweep_window(int menuBar, int menuItem, void *callbackData, int panel);

namespace sweep
{

// The program's one sweep, which the window and the remote commands drive.
SweepRun &theSweep();

} // namespace sweep
