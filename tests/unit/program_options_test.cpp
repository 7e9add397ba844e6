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
        {{"--log-readings-extra", "x"}, ""},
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
         {std::vector<std::string>{"--log-readings"}, {"--log-readings="}, {"--log-readings", ""}}) {
        std::string error;
        EXPECT_FALSE(parse(arguments, &error).has_value());
        EXPECT_EQ(error, "--log-readings needs a file name");
    }
}

TEST(ProgramOptions, RemoteFilesAndIdleTimeHaveDefaultsAndTakeTheirValues)
{
    const struct {
        std::vector<std::string> arguments;
        const char *folder;
        int idleSeconds;
    } cases[] = {
        {{}, ".", 600},
        {{"--remote-files", "/srv/settings", "--remote-idle", "0"}, "/srv/settings", 0},
        {{"--remote-files=run", "--remote-idle=2147483"}, "run", 2147483},
    };
    for (const auto &c : cases) {
        std::string error;
        const auto options = parse(c.arguments, &error);
        ASSERT_TRUE(options.has_value()) << error;
        EXPECT_EQ(options->remoteFiles, c.folder);
        EXPECT_EQ(options->remoteIdleSeconds, c.idleSeconds);
    }
}

TEST(ProgramOptions, AMalformedIdleTimeOrAMissingFolderIsRefused)
{
    for (const char *idle : {"", "-1", "1.5", "10s", "2147484", "99999999999"}) {
        std::string error;
        EXPECT_FALSE(parse({"--remote-idle", idle}, &error).has_value()) << idle;
        EXPECT_NE(error.find("--remote-idle"), std::string::npos) << idle;
    }
    std::string error;
    EXPECT_FALSE(parse({"--remote-files"}, &error).has_value());
    EXPECT_EQ(error, "--remote-files needs a folder");
}

} // namespace
