// Runs a macro: a file of command lines, one after the other, through the
// same parser and error handling as the remote interface. Blank lines are
// skipped; the first error stops the macro. Before each line the macro
// waits while the link is more than its bound behind the panel.
#pragma once

#include <istream>
#include <optional>

#include "remote/command_processor.h"

namespace remote
{

struct MacroStop {
    int line; // counted from 1
    ScpiError error;
};

struct MacroRun {
    int linesRun = 0;                // command lines that ran without an error
    std::optional<MacroStop> stop{}; // nothing when every line ran
};

MacroRun runMacro(std::istream &lines, CommandProcessor &processor);

} // namespace remote
