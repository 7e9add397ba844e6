#include "remote/macro_player.h"

#include <string>

#include "remote/line_assembler.h"

namespace remote
{

std::optional<MacroStop> runMacro(std::istream &lines, CommandProcessor &processor)
{
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        if (line.size() > LineAssembler::kMaxLineLength)
            return MacroStop{number, inputBufferOverrun()};
        if (const LineResult result = processor.execute(line); result.error)
            return MacroStop{number, *result.error};
    }
    return std::nullopt;
}

} // namespace remote
