// What the register map tells of each bit beside its name and meaning (from
// board::kRegisterBits): its value at load, who writes it, and its twin on
// the main panel. Read from the panels, which must be loaded.
#pragma once

#include <string>

namespace workbench
{

// The bit's value when the panels are loaded: the initial state of the
// switch that writes it then (a main-panel twin, else the register panel's).
int defaultOfBit(int bit);

// Who writes the bit, e.g. "operator (register panel, main panel); the
// restore"; what the next tap move rewrites says so.
std::string writersOfBit(int bit);

// The main-panel switch set to match the bit's register-panel switch, and
// the bit it writes itself; "" when there is none.
std::string twinOfBit(int bit);

} // namespace workbench
