// The program's start-up and shutdown.
#pragma once

// The program's entry: guards against a second copy, starts the toolkit,
// loads the panels, connects the board, restores the settings and runs the
// event loop. Returns the exit status: 0 after Quit, 1 when another copy is
// running, -1 when the toolkit or a panel cannot be started, 2 for a
// malformed command-line option.
int ProgramMain(int argc, char **argv);

// Callback of the "Quit" button: suspends the timers, saves the settings,
// releases the board and ends the event loop.
int QuitAll(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
