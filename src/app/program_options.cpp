#include "src/app/program_options.h"

#include <QCommandLineParser>
#include <QStringList>

#include <charconv>
#include <vector>

#include "platform/virtual_board/virtual_board_list.h"
#include "src/app/program_version.h"

namespace
{

// The longest idle time a timer can count in milliseconds.
constexpr int kMaxIdleSeconds = 2147483;
// Remote clients served at once: each may hold about 2 MiB.
constexpr int kMaxRemoteClients = 64;
// A board's serial number has at most 15 characters and its description 63.
constexpr size_t kLongestBoardName = 63;

struct OptionRow {
    const char *name;
    const char *valueName; // nullptr: a flag
    const char *help;
};

// The program's own options, in the order --help lists them.
const OptionRow kOptions[] = {
    {"board", "SERIAL|DESCRIPTION",
     "open only this board (serial number, or description), also after a replug"},
    {"settings", "FILE", "restore the settings from FILE and save them there (default: settings.cfg)"},
    {"remote", "[ADDRESS:]PORT", "listen for SCPI commands (loopback unless an address is given)"},
    {"remote-files", "DIR",
     "folder of the settings files the remote interface reads and writes (default: .)"},
    {"remote-idle", "SECONDS",
     "disconnect a remote client that ends no line for this long (default: 600; 0: never)"},
    {"remote-clients", "N", "serve at most N remote clients at once (default: 8; 1 to 64)"},
    {"remote-any-user", nullptr,
     "serve loopback clients of every local user, not only of this program's user and root"},
    {"no-announce", nullptr, "do not announce the remote port on the network (DNS-SD through Avahi)"},
    {"log-readings", "FILE", "log the monitor readings to FILE from the start"},
    {"virtual-board", "DESCRIPTION[:SERIAL][,...]", "add virtual boards (as VORX_VIRTUAL_BOARD)"},
    {"bus-log", "FILE", "append the decoded bus transactions to FILE (as VORX_BUS_LOG)"},
    {"bus-vcd", "FILE", "write a VCD trace of the bit-bang lines to FILE (as VORX_BUS_VCD)"},
    {"help", nullptr, "show this help and exit"},
    {"version", nullptr, "show the version and exit"},
};

// Qt's own options, taken by the toolkit: accepted here and left in argv.
const OptionRow kToolkitOptions[] = {
    {"platform", "NAME", nullptr},
    {"platformpluginpath", "PATH", nullptr},
    {"platformtheme", "NAME", nullptr},
    {"plugin", "NAME", nullptr},
    {"qwindowgeometry", "GEOMETRY", nullptr},
    {"geometry", "GEOMETRY", nullptr},
    {"qwindowicon", "ICON", nullptr},
    {"icon", "ICON", nullptr},
    {"qwindowtitle", "TITLE", nullptr},
    {"title", "TITLE", nullptr},
    {"display", "DISPLAY", nullptr},
    {"name", "NAME", nullptr},
    {"session", "ID", nullptr},
    {"style", "STYLE", nullptr},
    {"stylesheet", "FILE", nullptr},
    {"qmljsdebugger", "PORT", nullptr},
    {"visual", "VISUAL", nullptr},
    {"reverse", nullptr, nullptr},
    {"widgetcount", nullptr, nullptr},
    {"nograb", nullptr, nullptr},
    {"dograb", nullptr, nullptr},
    {"sync", nullptr, nullptr},
};

QCommandLineOption optionOf(const OptionRow &row)
{
    QStringList names{QString::fromLatin1(row.name)};
    if (std::string_view(row.name) == "help")
        names.prepend(QStringLiteral("h"));
    QCommandLineOption option(names);
    if (row.valueName)
        option.setValueName(QString::fromLatin1(row.valueName));
    return option;
}

std::optional<int> wholeNumber(const std::string &text, int least, int most)
{
    int number = -1;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || problem != std::errc() || end != text.data() + text.size() || number < least ||
        number > most)
        return std::nullopt;
    return number;
}

// The last value given for the option; nullopt when it was not given.
std::optional<std::string> lastValue(const QCommandLineParser &parser, const char *name)
{
    const QStringList values = parser.values(QString::fromLatin1(name));
    if (values.isEmpty())
        return std::nullopt;
    return values.last().toStdString();
}

// Takes the options' values; false, with *problem, for a value they refuse.
bool takeValues(const QCommandLineParser &parser, ProgramOptions &options, std::string *problem)
{
    const struct {
        const char *name;
        std::string *target;
        const char *need;
    } texts[] = {
        {"remote-files", &options.remoteFiles, "--remote-files needs a folder"},
        {"log-readings", &options.logReadingsFile, "--log-readings needs a file name"},
        {"settings", &options.settingsFile, "--settings needs a file name"},
        {"board", &options.board, "--board needs a serial number or a description"},
    };
    for (const auto &text : texts) {
        if (const auto value = lastValue(parser, text.name)) {
            if (value->empty()) {
                *problem = text.need;
                return false;
            }
            *text.target = *value;
        }
    }
    if (options.board.size() > kLongestBoardName) {
        *problem = "--board takes a serial number or a description of at most 63 characters";
        return false;
    }
    if ((options.remote = lastValue(parser, "remote")) && options.remote->empty()) {
        *problem = "--remote needs [ADDRESS:]PORT";
        return false;
    }
    if (const auto idle = lastValue(parser, "remote-idle")) {
        const std::optional<int> seconds = wholeNumber(*idle, 0, kMaxIdleSeconds);
        if (!seconds) {
            *problem = "--remote-idle needs whole seconds from 0 (never) to 2147483, got \"" + *idle + "\"";
            return false;
        }
        options.remoteIdleSeconds = *seconds;
    }
    if (const auto clients = lastValue(parser, "remote-clients")) {
        const std::optional<int> most = wholeNumber(*clients, 1, kMaxRemoteClients);
        if (!most) {
            *problem = "--remote-clients needs a whole number from 1 to 64, got \"" + *clients + "\"";
            return false;
        }
        options.remoteClients = *most;
    }
    if ((options.virtualBoard = lastValue(parser, "virtual-board")) &&
        !vboard::parseBoardList(*options.virtualBoard, problem)) {
        *problem = "--virtual-board: " + *problem;
        return false;
    }
    options.remoteAnyUser = parser.isSet(QStringLiteral("remote-any-user"));
    options.announce = !parser.isSet(QStringLiteral("no-announce"));
    options.busLog = lastValue(parser, "bus-log");
    options.busVcd = lastValue(parser, "bus-vcd");
    return true;
}

} // namespace

std::optional<ProgramOptions> parseProgramOptions(int argc, char **argv, std::string *problem)
{
    QCommandLineParser parser;
    // Qt's options are words after one dash (-platform offscreen).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const OptionRow &row : kOptions)
        parser.addOption(optionOf(row));
    for (const OptionRow &row : kToolkitOptions)
        parser.addOption(optionOf(row));
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (!parser.parse(arguments)) {
        *problem = parser.errorText().toStdString();
        return std::nullopt;
    }
    if (!parser.positionalArguments().isEmpty()) {
        *problem = "unexpected argument '" + parser.positionalArguments().first().toStdString() + "'";
        return std::nullopt;
    }
    ProgramOptions options;
    if (parser.isSet(QStringLiteral("help")))
        options.request = ProgramOptions::Request::ShowHelp;
    else if (parser.isSet(QStringLiteral("version")))
        options.request = ProgramOptions::Request::ShowVersion;
    if (!takeValues(parser, options, problem))
        return std::nullopt;
    return options;
}

const char *programUsage()
{
    return "usage: vorx-control [--board SERIAL|DESCRIPTION] [--settings FILE] [--remote [ADDRESS:]PORT "
           "[--remote-files DIR] [--remote-idle SECONDS] [--remote-clients N] [--remote-any-user] "
           "[--no-announce]] "
           "[--log-readings FILE] "
           "[--virtual-board "
           "DESCRIPTION[:SERIAL][,...]] [--bus-log FILE] [--bus-vcd FILE] [--help] [--version]";
}

std::string programHelp()
{
    std::string help = std::string(programUsage()) + "\n\nControl program of the VORX 4270/4271 evaluation "
                                                     "board.\n\nOptions:\n";
    for (const OptionRow &row : kOptions) {
        std::string names =
            std::string(std::string_view(row.name) == "help" ? "-h, " : "    ") + "--" + row.name;
        if (row.valueName)
            names += std::string(" ") + row.valueName;
        help += "  " + names + "\n        " + row.help + "\n";
    }
    help += "\nQt's own options (-platform NAME, -style NAME, -display DISPLAY, ...) are passed to the "
            "toolkit.\n";
    return help;
}

std::string programVersion()
{
    return std::string("vorx-control ") + kVersionNumber;
}
