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

namespace fs = std::filesystem;

namespace
{

struct Outcome {
    int status;
    std::string output; // standard output and error
};

// Runs the program with only the given environment, in directory.
Outcome runProgram(const std::string &environment, const fs::path &directory)
{
    const std::string command = "cd '" + directory.string() + "' && env -i " + environment + " '" +
                                VORX_PROGRAM + "' 2>&1";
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
    for (const std::string &display : {std::string(), std::string("DISPLAY=:97")}) { // none; one that does not answer
        SCOPED_TRACE(display);
        const Outcome outcome = runProgram(runtime + " " + display, directory);
        EXPECT_EQ(outcome.status, 255);
        EXPECT_EQ(outcome.output, howToStart);
    }
    EXPECT_FALSE(fs::exists(directory / "settings.cfg"));
}

TEST_F(ProgramProcess, AnUnusableRuntimeDirectoryStillKeepsASecondCopyOut)
{
    const fs::path notADirectory = directory / "runtime";
    std::ofstream(notADirectory) << "a file";
    ::setenv("XDG_RUNTIME_DIR", notADirectory.c_str(), 1);
    const platform::InstanceGuard running("com_vorxlabs_apps_VORX4270");
    ::unsetenv("XDG_RUNTIME_DIR");
    if (running.alreadyExisted())
        GTEST_SKIP() << "another copy of the program on this machine holds the guard in the per-user folder "
                        "under /tmp, so this test cannot take it first";

    const Outcome second =
        runProgram("XDG_RUNTIME_DIR=" + notADirectory.string() + " QT_QPA_PLATFORM=offscreen", directory);
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.output, "Program Already Running\nMultiple Executions are Disallowed\n");
}

} // namespace
