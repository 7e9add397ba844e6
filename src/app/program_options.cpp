#include "src/app/program_options.h"

#include <string_view>

namespace
{

constexpr std::string_view kLogReadings = "--log-readings";

// The value of option `name` when argv[*i] is it, given as "NAME VALUE"
// (then *i moves past the value) or as "NAME=VALUE"; nullopt for any other
// argument; an empty text when the value is missing.
std::optional<std::string> optionValue(std::string_view name, int argc, char **argv, int *i)
{
    const std::string_view argument = argv[*i];
    if (argument == name)
        return *i + 1 < argc ? std::string(argv[++*i]) : std::string();
    if (argument.size() > name.size() && argument.starts_with(name) && argument[name.size()] == '=')
        return std::string(argument.substr(name.size() + 1));
    return std::nullopt;
}

} // namespace

std::optional<ProgramOptions> parseProgramOptions(int argc, char **argv, std::string *error)
{
    ProgramOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::optional<std::string> logFile = optionValue(kLogReadings, argc, argv, &i);
        if (!logFile)
            continue;
        if (logFile->empty()) {
            *error = std::string(kLogReadings) + " needs a file name";
            return std::nullopt;
        }
        options.logReadingsFile = *logFile;
    }
    return options;
}
