// The sweep from scripts, named as source-measure units name theirs: the
// control (SWEep:CONTrol), linear values (SWEep:STARt, STOP, STEP, POINts) or
// a list (LIST:VALues), the dwell, count, direction and what happens after
// (SWEep:DWELl, COUNt, DIRection, RETurn); INITiate starts it, ABORt stops
// it, SWEep:STATe? tells where it is and FETCh? gives its table.
#pragma once

#include <functional>
#include <vector>

#include "remote/command.h"

namespace remote
{

// The commands; their settings belong to the processor they are made for,
// like its error queue. The sweep they start is the program's one sweep.
std::vector<Command> makeSweepCommands();

// ABORt: stops a running sweep (also *RST).
void abortSweep();
// Runs the action once no sweep runs.
void whenSweepEnded(std::function<void()> action);

} // namespace remote
