// The control register as a word and the DAC channels' codes: REGister
// <word> enters a word as the register panel's switches would, REGister?
// answers the image, and DAC:CODE? <channel> the code last sent to a channel.
#pragma once

#include <vector>

#include "remote/command.h"

namespace remote
{

std::vector<Command> makeRegisterCommands();

} // namespace remote
