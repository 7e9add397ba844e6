#include "remote/macro_player.h"

#include <string>

#include "remote/line_assembler.h"
#include "src/link_thread.h"

namespace remote
{

MacroRun runMacro(std::istream &lines, CommandProcessor &processor)
{
    MacroRun run;
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        if (line.size() > LineAssembler::kMaxLineLength) {
            run.stop = MacroStop{number, inputBufferOverrun()};
            return run;
        }
        usblink::waitForBacklogWithinBound();
        if (const LineResult result = processor.execute(line); result.error) {
            run.stop = MacroStop{number, *result.error};
            return run;
        }
        ++run.linesRun;
    }
    return run;
}

} // namespace remote
