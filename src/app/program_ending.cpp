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

std::string SettingsFile = "settings.cfg";

bool ending = false;

void endProgram(int (*save)(const std::string &))
{
    if (ending)
        return;
    ending = true;
    ui::suspendTimerCallbacks();
    // What the operator set before Quit reaches the board before the save,
    // unless the link holds it longer than a person waits for a program to
    // end (the backlog the operators may queue is bounded well below that).
    usblink::settleWithin(kQuitDrainBound);
    save(SettingsFile);
    closeUsb();
    usblink::settleWithin(kQuitDrainBound);
    ui::quitUserInterface(0);
}

} // namespace

void setSettingsFile(const std::string &path)
{
    SettingsFile = path;
}

const std::string &settingsFile()
{
    return SettingsFile;
}

void quitProgram()
{
    endProgram(SaveSettingsOrSay);
}

void armEndings()
{
    ending = false;
    ui::onTerminationSignal([] { endProgram(SaveSettingsOrReport); });
    ui::onSessionSaveRequest([] { SaveSettingsOrReport(SettingsFile); });
    ui::onExitFromEventLoop([] {
        if (!ending)
            SaveSettingsOrReport(SettingsFile);
    });
}

int QuitAll(int, int, int event, void *, int, int)
{
    if (event != ui::EVENT_COMMIT)
        return 0;
    quitProgram();
    return 0;
}
