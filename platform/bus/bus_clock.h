// The time the board's chips see: the steady clock, or a clock a test drives
// so that waits it records instead of sleeping still pass for the chips.
#pragma once

#include <chrono>
#include <functional>

namespace bus
{

using Nanoseconds = std::chrono::nanoseconds;

Nanoseconds now();

// Replaces the steady clock; an empty function puts it back. Set it while no
// board is being driven from another thread.
void setClock(std::function<Nanoseconds()> clock);

} // namespace bus
