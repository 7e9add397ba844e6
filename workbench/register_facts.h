// What the register map tells of each bit beside its name and meaning (from
// board::kRegisterBits): its value at load, who writes it, its twin on the
// main panel, and all of it in a sentence. Read from the panels, which must
// be loaded.
#pragma once

#include <string>

namespace workbench
{

// The bit's value when the panels are loaded: the initial state of the
// switch that writes it then (a main-panel twin, else the register panel's).
int defaultOfBit(int bit);

// Who writes the bit, in short: "operator, taps"; "nothing" for a bit
// loaded as 0 whatever its switch shows.
std::string writersOfBit(int bit);

// The main-panel switch set to match the bit's register-panel switch, in
// short: "main panel", or "main panel (writes bit 26)" where it writes the
// other bit of a crossed pair; "" when there is none.
std::string twinOfBit(int bit);

// Every fact of the bit in sentences: its caption, meaning, switch
// positions, writers and twin by name.
std::string descriptionOfBit(int bit);

} // namespace workbench
