// The undo journal over SCPI: SYSTem:UNDO and SYSTem:REDO act as the Edit
// menu's Undo and Redo do; their queries name the step each would act on
// ("" when none).
#pragma once

#include <vector>

#include "remote/command.h"

namespace remote
{

std::vector<Command> makeUndoCommands();

} // namespace remote
