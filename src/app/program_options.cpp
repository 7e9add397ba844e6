#include "src/app/program_options.h"

#include <string_view>

namespace
{

constexpr std::string_view kRemote = "--remote";

} // namespace

std::optional<ProgramOptions> parseProgramOptions(int argc, char **argv, std::string *problem)
{
    ProgramOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == kRemote) {
            if (i + 1 >= argc) {
                *problem = "--remote needs [ADDRESS:]PORT";
                return std::nullopt;
            }
            options.remote = argv[++i];
        } else if (argument.substr(0, kRemote.size() + 1) == std::string(kRemote) + "=") {
            options.remote = std::string(argument.substr(kRemote.size() + 1));
        }
    }
    return options;
}

const char *programUsage()
{
    return "usage: vorx-control [--remote [ADDRESS:]PORT]";
}
