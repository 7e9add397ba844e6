// The program started as a process, where only a process shows the outcome:
// how it ends without a usable display, and its single-instance guard.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/instance_guard.h"
#include "src/board_guard.h"

namespace fs = std::filesystem;

namespace
{

struct Outcome {
    int status;
    std::string output; // standard output and error
};

// Runs the program with only the given environment and these arguments, in directory.
Outcome runProgram(const std::string &environment, const fs::path &directory,
                   const std::string &arguments = "")
{
    const std::string command = "cd '" + directory.string() + "' && env -i " + environment + " '" +
                                VORX_PROGRAM + "' " + arguments + " 2>&1";
    Outcome outcome{-1, {}};
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return outcome;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        outcome.output += buffer;
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

class ProgramProcess : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/program_process_XXXXXX";
        directory = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(directory); }

    fs::path directory;
};

TEST_F(ProgramProcess, WithoutAUsableDisplayItEndsWith255AndSaysHowToStartIt)
{
    const std::string howToStart = "No display found: run under xvfb-run, or set QT_QPA_PLATFORM=offscreen\n";
    const std::string runtime = "XDG_RUNTIME_DIR=" + directory.string();
    for (const std::string &display :
         {std::string(), std::string("DISPLAY=:97")}) { // none; one that does not answer
        SCOPED_TRACE(display);
        const Outcome outcome = runProgram(runtime + " " + display, directory);
        EXPECT_EQ(outcome.status, 255);
        EXPECT_EQ(outcome.output, howToStart);
    }
    EXPECT_FALSE(fs::exists(directory / "settings.cfg"));
}

TEST_F(ProgramProcess, ACopyForABoardAnotherHoldsIsRefusedWhateverItsEnvironment)
{
    // A serial number of this test's own: a copy running on the machine drives another board.
    // The guard is taken where the program looks, not in the test process's own namespace.
    const std::string serial = "G" + std::to_string(::getpid());
    // Back to this process's own namespace afterwards, so that later cases meet no copy running beside.
    const struct NamespaceKept {
        std::string kept = platform::testing::currentGuardNamespace();
        ~NamespaceKept() { platform::testing::setGuardNamespace(kept); }
    } namespaceKept;
    platform::testing::setGuardNamespace("");
    const platform::InstanceGuard running(boardGuardName(serial));
    ASSERT_FALSE(running.alreadyExisted());
    const std::string board = "VORX_VIRTUAL_BOARD=VORX_4270-EV:" + serial + " QT_QPA_PLATFORM=offscreen";
    for (const std::string &environment : {std::string(), "XDG_RUNTIME_DIR=" + directory.string(),
                                           std::string("XDG_RUNTIME_DIR=/nonexistent HOME=/")}) {
        SCOPED_TRACE(environment);
        const Outcome second = runProgram(environment + " " + board, directory);
        EXPECT_EQ(second.status, 1);
        // Then what Qt's offscreen platform says on standard error as the box naming the board shows.
        const std::string message = "Program Already Running\nMultiple Executions are Disallowed\n";
        EXPECT_EQ(second.output.substr(0, message.size()), message);
    }
    EXPECT_FALSE(fs::exists(directory / "settings.cfg"));
}

TEST_F(ProgramProcess, TheCommandLineAnswersWithTheConventionalStatuses)
{
    const std::string usage = "usage: vorx-control [--board SERIAL|DESCRIPTION]";
    const struct {
        const char *arguments;
        int status;
        const char *output; // the start of standard output and error
    } cases[] = {
        {"--version", 0, "vorx-control 1.0.9\n"},
        {"-platform offscreen --version", 0, "vorx-control 1.0.9\n"},
        {"--help", 0, "usage: vorx-control [--board SERIAL|DESCRIPTION]"},
        {"-h", 0, "usage: vorx-control [--board SERIAL|DESCRIPTION]"},
        {"--no-such-option", 2, "vorx-control: Unknown option 'no-such-option'.\nusage: vorx-control"},
        {"stray", 2, "vorx-control: unexpected argument 'stray'\nusage: vorx-control"},
        {"--remote-idle 1.5", 2, "vorx-control: --remote-idle needs whole seconds"},
        {"--board", 2, "vorx-control: Missing value after '--board'.\nusage: vorx-control"},
        {"--virtual-board VORX_4270-EV:A,VORX_4271-EV:A", 2,
         "vorx-control: --virtual-board: two virtual boards"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome outcome = runProgram("", directory, c.arguments);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.output.substr(0, std::string(c.output).size()), c.output);
    }
    EXPECT_TRUE(fs::is_empty(directory));
}

} // namespace
