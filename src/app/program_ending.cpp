#include "src/app/program_ending.h"

#include <chrono>

#include "src/app/settings_file.h"
#include "src/link_thread.h"
#include "src/lowlevel.h"
#include "ui/ending_requests.h"
#include "ui/toolkit.h"

namespace
{

constexpr std::chrono::milliseconds kQuitDrainBound{2000};

// What the endings keep for the run: the settings file restored at start and
// saved at the end, and whether the ending has begun.
struct Run {
    std::string settingsFile = "settings.cfg";
    bool ending = false;
};
Run ThisRun;

void endProgram(int (*save)(const std::string &))
{
    if (ThisRun.ending)
        return;
    ThisRun.ending = true;
    ui::suspendTimerCallbacks();
    // What the operator set before Quit reaches the board before the save,
    // unless the link holds it longer than a person waits for a program to
    // end (the backlog the operators may queue is bounded well below that).
    usblink::settleWithin(kQuitDrainBound);
    save(ThisRun.settingsFile);
    closeUsb();
    usblink::settleWithin(kQuitDrainBound);
    ui::quitUserInterface(0);
}

} // namespace

void setSettingsFile(const std::string &path)
{
    ThisRun.settingsFile = path;
}

const std::string &settingsFile()
{
    return ThisRun.settingsFile;
}

void quitProgram()
{
    endProgram(SaveSettingsOrSay);
}

void armEndings()
{
    ThisRun.ending = false;
    ui::onTerminationSignal([] { endProgram(SaveSettingsOrReport); });
    ui::onSessionSaveRequest([] { SaveSettingsOrReport(ThisRun.settingsFile); });
    ui::onExitFromEventLoop([] {
        if (!ThisRun.ending)
            SaveSettingsOrReport(ThisRun.settingsFile);
    });
}

int QuitAll(int, int, int event, void *, int, int)
{
    if (event != ui::EVENT_COMMIT)
        return 0;
    quitProgram();
    return 0;
}

void resetProgramEnding()
{
    ThisRun = {};
}
