// Seams of the monitors for tests and tools.
#pragma once

#include <functional>

#include "monitors/limits_window.h"
#include "monitors/monitors_window.h"
#include "monitors/note_window.h"
#include "monitors/readings_log.h"
#include "monitors/sample_ring.h"

namespace monitors::testing
{

// Where the monitors take the time of each sample; {} restores the system clock.
void setClock(std::function<Clock::time_point()> clock);

const SampleRing &history();
const ReadingsLog &readingsLog();
// The window, nullptr until it is first opened.
MonitorsWindow *window();
// The Limits window, nullptr until it is first opened.
LimitsWindow *limitsWindow();
// The Note window, nullptr until it is first opened.
NoteWindow *noteWindow();

// Stops the log, forgets the history, discards the windows and the notes,
// restores the clock and sets no limits (without touching the settings store).
void reset();

} // namespace monitors::testing
