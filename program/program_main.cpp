#include "program/program_main.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "board_window/board_window.h"
#include "monitors/monitors.h"
#include "program/link_wiring.h"
#include "remote/other_operators.h"
#include "src/app/program_options.h"
#include "src/app/startup.h"

namespace
{

constexpr int kUsageError = 2;

// The options that stand for the platform's environment variables hand
// their values to it there, before anything reads them.
void setPlatformVariables(const ProgramOptions &options)
{
    const struct {
        const char *variable;
        const std::optional<std::string> &value;
    } variables[] = {
        {"VORX_VIRTUAL_BOARD", options.virtualBoard},
        {"VORX_BUS_LOG", options.busLog},
        {"VORX_BUS_VCD", options.busVcd},
    };
    for (const auto &v : variables)
        if (v.value)
            setenv(v.variable, v.value->c_str(), 1);
}

} // namespace

int ProgramMain(int argc, char **argv)
{
    // A file-size limit makes a write fail with EFBIG; every file the program
    // writes reports that and stops, and the program goes on.
    std::signal(SIGXFSZ, SIG_IGN);
    connectLinkToToolkit();
    std::string problem;
    const std::optional<ProgramOptions> options = parseProgramOptions(argc, argv, &problem);
    if (!options) {
        std::fprintf(stderr, "vorx-control: %s\n%s\n", problem.c_str(), programUsage());
        return kUsageError;
    }
    if (options->request == ProgramOptions::Request::ShowHelp) {
        std::fputs(programHelp().c_str(), stdout);
        return 0;
    }
    if (options->request == ProgramOptions::Request::ShowVersion) {
        std::printf("%s\n", programVersion().c_str());
        return 0;
    }
    setPlatformVariables(*options);

    std::unique_ptr<remote::OtherOperators> otherOperators;
    StartupAttachments attachments;
    attachments.operators = [&otherOperators, &options] {
        otherOperators = remote::startOtherOperators(*options);
        return otherOperators != nullptr;
    };
    attachments.windows = openBoardWindowIfEnabled;
    attachments.monitors = [&options] { startMonitors(options->logReadingsFile); };
    return RunProgram(*options, argc, argv, attachments);
}
