// Endings the operator did not choose: a termination signal (SIGTERM from a
// logout or a shutdown, SIGHUP when the terminal goes, SIGINT from Ctrl+C),
// the desktop session's request to save before it logs out, and the process
// ending while the event loop runs (the display connection broke: the
// platform exits from inside the loop).
#pragma once

#include <functional>

namespace ui
{

// Catches SIGTERM, SIGHUP and SIGINT from now on, before the toolkit starts:
// a signal no longer ends the process at once but waits, kept, for the
// handler below. Safe to call more than once.
void catchTerminationSignals();

// Calls `handler` on the event loop, between events (a box's modal loop
// included), for each SIGTERM, SIGHUP or SIGINT, those caught before it was
// set among them. The signal handler itself only wakes the loop, so a signal
// that arrives while the handler runs waits for the loop and never cuts
// into it.
void onTerminationSignal(std::function<void()> handler);

// Calls `handler` when the desktop session asks the program to save its data
// (at logout).
void onSessionSaveRequest(std::function<void()> handler);

// Calls `handler` once if the process exits while runUserInterface runs.
void onExitFromEventLoop(std::function<void()> handler);

} // namespace ui
