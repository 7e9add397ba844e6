// Seams of the sweep for tests and tools.
#pragma once

#include "sweep/sweep_window.h"

namespace sweep::testing
{

// The window, nullptr until it is first opened.
SweepWindow *window();
// No sweep, no window, no listener.
void reset();

} // namespace sweep::testing
