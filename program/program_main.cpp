#include "program/program_main.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "board_window/board_window.h"
#include "monitors/monitors.h"
#include "platform/bus/bus_monitor.h"
#include "program/driver_backends.h"
#include "program/link_wiring.h"
#include "program/platform_choices.h"
#include "remote/other_operators.h"
#include "src/app/program_options.h"
#include "src/app/startup.h"
#include "src/link_thread.h"
#include "ui/ending_requests.h"

namespace
{

constexpr int kUsageError = 2;

} // namespace

int ProgramMain(int argc, char **argv)
{
    // A file-size limit makes a write fail with EFBIG; every file the program
    // writes reports that and stops, and the program goes on.
    std::signal(SIGXFSZ, SIG_IGN);
    // A logout, a shutdown, a closed terminal or Ctrl+C at any moment of the
    // start-up ends the program as Quit does, once the settings are restored.
    ui::catchTerminationSignals();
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
    const PlatformChoices choices = platformChoices(*options);
    registerDriverBackends();
    enableVirtualBoards(choices);
    bus::configureMonitor(choices.busFiles);

    std::unique_ptr<remote::OtherOperators> otherOperators;
    StartupAttachments attachments;
    attachments.operators = [&otherOperators, &options] {
        otherOperators = remote::startOtherOperators(*options);
        return otherOperators != nullptr;
    };
    attachments.windows = [&choices] {
        openBoardWindowIfEnabled(BoardWindowOptions{choices.boardControlPath, usblink::settleWithin});
    };
    attachments.monitors = [&options] { startMonitors(options->logReadingsFile); };
    return RunProgram(*options, argc, argv, attachments);
}
