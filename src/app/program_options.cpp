#include "src/app/program_options.h"

#include <charconv>
#include <string_view>

namespace
{

constexpr std::string_view kRemote = "--remote";
constexpr std::string_view kRemoteFiles = "--remote-files";
constexpr std::string_view kRemoteIdle = "--remote-idle";
constexpr std::string_view kLogReadings = "--log-readings";
// The longest idle time a timer can count in milliseconds.
constexpr int kMaxIdleSeconds = 2147483;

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

std::optional<int> idleSeconds(const std::string &text)
{
    int seconds = -1;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (text.empty() || problem != std::errc() || end != text.data() + text.size() || seconds < 0 ||
        seconds > kMaxIdleSeconds)
        return std::nullopt;
    return seconds;
}

} // namespace

std::optional<ProgramOptions> parseProgramOptions(int argc, char **argv, std::string *problem)
{
    ProgramOptions options;
    for (int i = 1; i < argc; ++i) {
        if (std::optional<std::string> remote = optionValue(kRemote, argc, argv, &i)) {
            if (remote->empty()) {
                *problem = "--remote needs [ADDRESS:]PORT";
                return std::nullopt;
            }
            options.remote = *remote;
        } else if (std::optional<std::string> folder = optionValue(kRemoteFiles, argc, argv, &i)) {
            if (folder->empty()) {
                *problem = "--remote-files needs a folder";
                return std::nullopt;
            }
            options.remoteFiles = *folder;
        } else if (std::optional<std::string> idle = optionValue(kRemoteIdle, argc, argv, &i)) {
            const std::optional<int> seconds = idleSeconds(*idle);
            if (!seconds) {
                *problem =
                    "--remote-idle needs whole seconds from 0 (never) to 2147483, got \"" + *idle + "\"";
                return std::nullopt;
            }
            options.remoteIdleSeconds = *seconds;
        } else if (std::optional<std::string> logFile = optionValue(kLogReadings, argc, argv, &i)) {
            if (logFile->empty()) {
                *problem = "--log-readings needs a file name";
                return std::nullopt;
            }
            options.logReadingsFile = *logFile;
        }
    }
    return options;
}

const char *programUsage()
{
    return "usage: vorx-control [--remote [ADDRESS:]PORT [--remote-files DIR] [--remote-idle SECONDS]] "
           "[--log-readings FILE]";
}
