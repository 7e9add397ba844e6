// Seams of the monitors for tests and tools.
#pragma once

#include <functional>

#include "monitors/monitors_window.h"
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

// Stops the log, forgets the history, discards the window and restores the clock.
void reset();

} // namespace monitors::testing
