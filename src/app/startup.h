// The program's start-up and shutdown.
#pragma once

#include <functional>

#include "src/app/program_options.h"

// What start-up attaches beside its own steps, each through one seam: the
// operators beside the person (once the toolkit runs, before the panels
// load), the windows beside the panels (once the main panel shows) and the
// monitors (after the settings are restored). Any of them may be empty.
struct StartupAttachments {
    std::function<bool()> operators; // false: the program ends with status 2
    std::function<void()> windows;
    std::function<void()> monitors;
};

// Start-up, the event loop and the teardown: guards against a second copy
// for the same board, starts the toolkit, loads the panels, connects the
// board, restores the settings and runs the event loop. Returns the exit
// status: 0 after Quit, 1 when another copy runs for the board, -1 when the
// toolkit or a panel cannot be started, 2 when an operator cannot start.
int RunProgram(const ProgramOptions &options, int argc, char **argv, const StartupAttachments &attachments);

// Callback of the "Quit" button: suspends the timers, saves the settings,
// releases the board and ends the event loop.
int QuitAll(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);

// Forgets the settings file and the ending of the last run (tests).
void resetStartup();
