#include "src/app/startup.h"

#include <clocale>
#include <csignal>
#include <cstdio>
#include <string>

#include "platform/bus/bus_monitor.h"
#include "src/app/board_sync.h"
#include "src/app/callback_table.h"
#include "src/app/connection_status.h"
#include "src/app/control_register.h"
#include "src/app/control_tooltips.h"
#include "src/app/navigation.h"
#include "src/app/program_ending.h"
#include "src/app/program_version.h"
#include "src/app/readback.h"
#include "src/app/settings_file.h"
#include "src/app/state.h"
#include "src/app/watchdog.h"
#include "src/board_choice.h"
#include "src/board_guard.h"
#include "src/ftdi_comms.h"
#include "src/link_thread.h"
#include "src/lowlevel.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace
{

constexpr const char *kSecondInstanceMessage =
    "Program Already Running\nMultiple Executions are Disallowed\n";
constexpr const char *kResourceFile = "main.uir";
constexpr int kHelpHeight = 600;
constexpr int kHelpWidth = 850;
constexpr int kHelpTop = 300;
constexpr int kUsageError = 2;

// The board this copy is for: the last listed board it may take that no other
// copy drives; when other copies drive all of them, the last of those, whose
// guard then keeps this copy out; -1 when none is listed.
int boardChosenAtStart()
{
    const int free = chooseBoard(deviceList(), requestedBoard(), boardInUseElsewhere);
    if (free >= 0)
        return free;
    return chooseBoard(deviceList(), requestedBoard(), [](const std::string &) { return false; });
}

// Takes the guard of the board this copy is for, or, with none listed, of
// the one it asked for; a copy that asked for no board and finds none takes
// its board's guard when it connects. False when another copy holds it.
bool guardBoardAtStart()
{
    requestBoardCheck([](int, int) {});
    usblink::settle();
    const int chosen = boardChosenAtStart();
    const std::string board = chosen >= 0 ? serialNumberOf(deviceList()[chosen]) : requestedBoard();
    return board.empty() || claimBoard(board);
}

std::string mainPanelTitle()
{
    return "Vorxlabs: 4270/1-PLQ Advanced Driver/Amplifier Control Software" + std::string(58, ' ') +
           kVersion;
}

bool loadPanels()
{
    const struct {
        int *handle;
        int resource;
    } panels[] = {{&PANELMAIN, uir::PANELMAIN},
                  {&RAW, uir::RAW},
                  {&PANEL3WIRE, uir::PANEL3WIRE},
                  {&PANELHELP, uir::PANELHELP},
                  {&PANELIO, uir::PANELIO}};
    for (const auto &panel : panels) {
        *panel.handle = ui::loadPanel(0, kResourceFile, panel.resource);
        if (*panel.handle < 0)
            return false;
    }
    return true;
}

// A transfer that fails on the way clears BoardConnected (the link's failure
// handler): the watchdog then tries again.
void connectBoardOnce()
{
    WaitingForBoard = 1;
    BoardConnected = init_usb() == 1 ? 1 : 0;
    if (BoardConnected)
        loadIdleDacPattern();
    if (BoardConnected)
        showBoardInitialised();
    else
        ui::setCtrlVal(PANELMAIN, PANELMAIN_USB_ALIVE, 0);
}

// Another program holds the chip of the board this copy is for (another
// user's copy: between users the USB interface's claim decides): refused as
// a second copy is, naming the board.
void refuseBoardOfAnotherProgram(const std::string &serialNumber)
{
    std::fputs(kSecondInstanceMessage, stdout);
    std::printf("Board %s is driven by another program\n", serialNumber.c_str());
    std::fflush(stdout);
    ui::delay(2.0);
}

void endRun()
{
    ui::discardPanel(PANELMAIN);
    usblink::stop();
    CloseDevice();
    releaseBoard();
}

// Without a readable settings file the panel's initial values are sent:
// the board takes them now, or, found later, when the watchdog gives it what
// the program last sent. Returns what the restore returned.
int restoreAtStart()
{
    const int result = RestoreSettings(settingsFile());
    if (result < 0) {
        adoptMainPanelSwitches();
        replayPanelToBoard();
    }
    return result;
}

// The box that tells what the restore found, if anything. The monitors and
// the remote interface already run, and an ending (a signal) may come while it
// is open.
void reportRestore(int result)
{
    if (const auto report = restoreReport(result))
        ui::messagePopup(report->title, report->text);
}

} // namespace

int RunProgram(const ProgramOptions &options, int argc, char **argv, const StartupAttachments &attachments)
{
    setSettingsFile(options.settingsFile);
    setRequestedBoard(options.board);
    if (!guardBoardAtStart()) {
        std::fputs(kSecondInstanceMessage, stdout);
        std::fflush(stdout);
        ui::delay(2.0);
        return 1;
    }
    if (ui::startToolkit(argc, argv) < 0)
        return -1;
    // The toolkit adopts the user's locale; numbers in texts and in the
    // settings file keep the decimal point whatever it is.
    std::setlocale(LC_NUMERIC, "C");
    registerProgramCallbacks();
    if (attachments.operators && !attachments.operators())
        return kUsageError;
    ui::setPanelCloseHandler(closeBoxPressed);
    setOpenDeviceMessageSink(ui::messagePopup);
    if (!loadPanels())
        return -1;
    bus::monitor(); // opens the bus log and trace now, and says so if it cannot

    ui::setPanelTitle(PANELMAIN, mainPanelTitle());
    ui::setCtrlVal(PANELMAIN, PANELMAIN_TEXTMSG, std::string(kVersion));
    showNoReadings(); // nothing is measured before the first read-back
    showConnectionState();
    showControlTooltips();
    ui::setPanelAttribute(PANELHELP, ui::ATTR_PANEL_HEIGHT, kHelpHeight);
    ui::setPanelAttribute(PANELHELP, ui::ATTR_PANEL_WIDTH, kHelpWidth);
    ui::setPanelAttribute(PANELHELP, ui::ATTR_PANEL_TOP, kHelpTop);
    GetDevices();
    ui::displayPanel(PANELMAIN);
    if (attachments.windows)
        attachments.windows();
    setLinkFailureHandler(boardLinkFailed);
    connectBoardOnce();
    if (!boardClaimedElsewhere().empty()) {
        refuseBoardOfAnotherProgram(boardClaimedElsewhere());
        endRun();
        return 1;
    }
    const int restored = restoreAtStart();
    if (attachments.monitors)
        attachments.monitors();
    armEndings();
    reportRestore(restored);

    ui::runUserInterface(); // at once if an ending came while the box was open
    endRun();
    return 0;
}
