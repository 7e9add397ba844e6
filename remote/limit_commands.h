// The limits on the monitors' readings and the operator's notes from
// scripts, named as instruments name their limit tests: CALCulate:LIMit
// with a node per reading (TEMPerature, DCYCle1, DCYCle2) holding its
// LOWer and UPPer bounds, its COUNt of readings in a row and its STATe, the
// ACTion of a trip (WARN, STOP, RESTore) and FAIL? (whether a limit is
// crossed now); SYSTem:NOTE "text" writes a note into the readings log.
#pragma once

#include <vector>

#include "remote/command.h"

namespace remote
{

std::vector<Command> makeLimitCommands();

} // namespace remote
