// The program's own command-line options; other arguments are the toolkit's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/app/program_options.h"

namespace
{

std::optional<ProgramOptions> parse(std::vector<std::string> arguments, std::string *error)
{
    arguments.insert(arguments.begin(), "vorx-control");
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return parseProgramOptions(static_cast<int>(arguments.size()), argv.data(), error);
}

TEST(ProgramOptions, LogReadingsTakesAFileEitherWayAndLeavesOtherArgumentsAlone)
{
    const struct {
        std::vector<std::string> arguments;
        const char *logFile;
    } cases[] = {
        {{}, ""},
        {{"--log-readings", "readings.csv"}, "readings.csv"},
        {{"--log-readings=/tmp/a b.csv"}, "/tmp/a b.csv"},
        {{"-platform", "offscreen", "--log-readings", "r.csv", "-style", "fusion"}, "r.csv"},
        {{"--log-readings", "first.csv", "--log-readings", "second.csv"}, "second.csv"},
        {{"--platform", "offscreen", "-reverse", "-display", ":1", "--log-readings", "r.csv"}, "r.csv"},
    };
    for (const auto &c : cases) {
        std::string error;
        const auto options = parse(c.arguments, &error);
        ASSERT_TRUE(options.has_value()) << error;
        EXPECT_EQ(options->logReadingsFile, c.logFile);
    }
}

TEST(ProgramOptions, LogReadingsWithoutAFileIsRefused)
{
    for (const std::vector<std::string> &arguments :
         {std::vector<std::string>{"--log-readings="}, {"--log-readings", ""}}) {
        std::string error;
        EXPECT_FALSE(parse(arguments, &error).has_value());
        EXPECT_EQ(error, "--log-readings needs a file name");
    }
    std::string error;
    EXPECT_FALSE(parse({"--log-readings"}, &error).has_value());
    EXPECT_EQ(error, "Missing value after '--log-readings'.");
}

TEST(ProgramOptions, RemoteFilesIdleTimeAndUsersHaveDefaultsAndTakeTheirValues)
{
    const struct {
        std::vector<std::string> arguments;
        const char *folder;
        int idleSeconds;
        bool anyUser;
    } cases[] = {
        {{}, ".", 600, false},
        {{"--remote-files", "/srv/settings", "--remote-idle", "0"}, "/srv/settings", 0, false},
        {{"--remote-files=run", "--remote-idle=2147483", "--remote-any-user"}, "run", 2147483, true},
    };
    for (const auto &c : cases) {
        std::string error;
        const auto options = parse(c.arguments, &error);
        ASSERT_TRUE(options.has_value()) << error;
        EXPECT_EQ(options->remoteFiles, c.folder);
        EXPECT_EQ(options->remoteIdleSeconds, c.idleSeconds);
        EXPECT_EQ(options->remoteAnyUser, c.anyUser);
    }
    std::string error;
    EXPECT_FALSE(parse({"--remote-any-user=yes"}, &error).has_value());
}

TEST(ProgramOptions, TheRemotePortIsAnnouncedUnlessNoAnnounceIsGiven)
{
    std::string error;
    EXPECT_TRUE(parse({"--remote", "0.0.0.0:5025"}, &error)->announce);
    EXPECT_FALSE(parse({"--remote", "0.0.0.0:5025", "--no-announce"}, &error)->announce);
    EXPECT_FALSE(parse({"--no-announce=yes"}, &error).has_value());
}

TEST(ProgramOptions, AMalformedIdleTimeOrAMissingFolderIsRefused)
{
    for (const char *idle : {"", "-1", "1.5", "10s", "2147484", "99999999999"}) {
        std::string error;
        EXPECT_FALSE(parse({"--remote-idle", idle}, &error).has_value()) << idle;
        EXPECT_NE(error.find("--remote-idle"), std::string::npos) << idle;
    }
    std::string error;
    EXPECT_FALSE(parse({"--remote-files="}, &error).has_value());
    EXPECT_EQ(error, "--remote-files needs a folder");
}

TEST(ProgramOptions, TheNumberOfRemoteClientsIsEightUnlessGivenFromOneTo64)
{
    const struct {
        std::vector<std::string> arguments;
        int clients;
    } cases[] = {{{}, 8}, {{"--remote-clients", "1"}, 1}, {{"--remote-clients=64"}, 64}};
    for (const auto &c : cases) {
        std::string error;
        const auto options = parse(c.arguments, &error);
        ASSERT_TRUE(options.has_value()) << error;
        EXPECT_EQ(options->remoteClients, c.clients);
    }
    for (const char *clients : {"", "0", "65", "-1", "2.5", "eight"}) {
        std::string error;
        EXPECT_FALSE(parse({"--remote-clients", clients}, &error).has_value()) << clients;
        EXPECT_NE(error.find("--remote-clients"), std::string::npos) << clients;
    }
}

TEST(ProgramOptions, BoardSettingsAndThePlatformsOptionsTakeTheirValues)
{
    std::string error;
    const auto options =
        parse({"--board", "A1", "--settings=op1.cfg", "--virtual-board", "VORX_4270-EV:A1,VORX_4271-EV:B2",
               "--bus-log", "bus.log", "--bus-vcd=bus.vcd"},
              &error);
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_EQ(options->board, "A1");
    EXPECT_EQ(options->settingsFile, "op1.cfg");
    EXPECT_EQ(options->virtualBoard, "VORX_4270-EV:A1,VORX_4271-EV:B2");
    EXPECT_EQ(options->busLog, "bus.log");
    EXPECT_EQ(options->busVcd, "bus.vcd");
    const auto defaults = parse({}, &error);
    EXPECT_EQ(defaults->board, "");
    EXPECT_EQ(defaults->settingsFile, "settings.cfg");
    EXPECT_FALSE(defaults->virtualBoard || defaults->busLog || defaults->busVcd);
    EXPECT_EQ(defaults->request, ProgramOptions::Request::Run);
}

TEST(ProgramOptions, UnknownOptionsStrayArgumentsAndBadValuesAreRefused)
{
    const struct {
        std::vector<std::string> arguments;
        const char *problem;
    } cases[] = {
        {{"--log-readings-extra", "x"}, "Unknown option 'log-readings-extra'."},
        {{"-x"}, "Unknown option 'x'."},
        {{"settings.cfg"}, "unexpected argument 'settings.cfg'"},
        {{"--settings="}, "--settings needs a file name"},
        {{"--board", std::string(64, 'S')},
         "--board takes a serial number or a description of at most 63 characters"},
        {{"--virtual-board", ",VORX_4270-EV"},
         "--virtual-board: a board's description has 1 to 63 characters: \"\""},
        {{"--virtual-board", "VORX_4270-EV:0123456789abcdef"},
         "--virtual-board: a board's serial number has 1 to 15 characters: "
         "\"VORX_4270-EV:0123456789abcdef\""},
        {{"--virtual-board", "a,b,c,d,e,f,g,h,i"}, "--virtual-board: at most 8 virtual boards"},
    };
    for (const auto &c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.arguments, &error).has_value()) << c.problem;
        EXPECT_EQ(error, c.problem);
    }
}

TEST(ProgramOptions, HelpAndVersionAreRequestsWhateverElseIsGiven)
{
    const struct {
        std::vector<std::string> arguments;
        ProgramOptions::Request request;
    } cases[] = {
        {{"--help"}, ProgramOptions::Request::ShowHelp},
        {{"-h", "--remote", "5025"}, ProgramOptions::Request::ShowHelp},
        {{"--version"}, ProgramOptions::Request::ShowVersion},
        {{"-platform", "offscreen", "--version"}, ProgramOptions::Request::ShowVersion},
    };
    for (const auto &c : cases) {
        std::string error;
        const auto options = parse(c.arguments, &error);
        ASSERT_TRUE(options.has_value()) << error;
        EXPECT_EQ(options->request, c.request);
    }
}

} // namespace
