// Seams of the register map for tests and tools.
#pragma once

#include "workbench/register_map_window.h"

namespace workbench::testing
{

// The window, nullptr until it is first opened.
RegisterMapWindow *window();

// Discards the window.
void reset();

} // namespace workbench::testing
