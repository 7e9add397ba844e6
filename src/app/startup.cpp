#include "src/app/startup.h"

#include <clocale>
#include <cstdio>
#include <string>

#include "board_window/board_window.h"
#include "monitors/monitors.h"
#include "platform/instance_guard.h"
#include "src/app/callback_table.h"
#include "src/app/navigation.h"
#include "src/app/program_options.h"
#include "src/app/settings_file.h"
#include "src/app/state.h"
#include "src/app/watchdog.h"
#include "src/ftdi_comms.h"
#include "src/lowlevel.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace {

constexpr const char *kGuardName = "com_vorxlabs_apps_VORX4270";
constexpr const char *kSecondInstanceMessage = "Program Already Running\nMultiple Executions are Disallowed\n";
constexpr const char *kResourceFile = "main.uir";
constexpr const char *kVersion = "V 1.0.9";
constexpr const char *kSettingsFile = "settings.cfg";
constexpr int kHelpHeight = 600;
constexpr int kHelpWidth = 850;
constexpr int kHelpTop = 300;
constexpr int kUsageError = 2;

std::string mainPanelTitle()
{
    return "Vorxlabs: 4270/1-PLQ Advanced Driver/Amplifier Control Software" + std::string(58, ' ') + kVersion;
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

// The DAC idle pattern: channels 0 to 14 at 0, then channel 15 at full scale
// with the set-up words sent again just before it.
void loadIdleDacPattern()
{
    for (int channel = 0; channel <= 14; ++channel)
        dac_write(channel, 0, 0);
    dac_write(15, 4095, 4095);
}

void connectBoardOnce()
{
    WaitingForBoard = 1;
    if (init_usb() == 1) {
        BoardConnected = 1;
        loadIdleDacPattern();
        showBoardInitialised();
    } else {
        BoardConnected = 0;
        ui::setCtrlVal(PANELMAIN, PANELMAIN_USB_ALIVE, 0);
    }
}

void restoreAndReport()
{
    const int result = RestoreSettings(kSettingsFile);
    if (const auto report = restoreReport(result))
        ui::messagePopup(report->title, report->text);
}

} // namespace

int ProgramMain(int argc, char **argv)
{
    std::string optionError;
    const std::optional<ProgramOptions> options = parseProgramOptions(argc, argv, &optionError);
    if (!options) {
        std::fprintf(stderr, "vorx-control: %s\n", optionError.c_str());
        return kUsageError;
    }
    platform::InstanceGuard guard(kGuardName);
    if (guard.alreadyExisted()) {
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
    ui::setPanelCloseHandler(closeBoxPressed);
    setOpenDeviceMessageSink(ui::messagePopup);
    if (!loadPanels())
        return -1;

    ui::setPanelTitle(PANELMAIN, mainPanelTitle());
    ui::setCtrlVal(PANELMAIN, PANELMAIN_TEXTMSG, std::string(kVersion));
    ui::setPanelAttribute(PANELHELP, ui::ATTR_PANEL_HEIGHT, kHelpHeight);
    ui::setPanelAttribute(PANELHELP, ui::ATTR_PANEL_WIDTH, kHelpWidth);
    ui::setPanelAttribute(PANELHELP, ui::ATTR_PANEL_TOP, kHelpTop);
    GetDevices();
    ui::displayPanel(PANELMAIN);
    openBoardWindowIfEnabled();
    connectBoardOnce();
    restoreAndReport();
    startMonitors(options->logReadingsFile);

    ui::runUserInterface();

    ui::discardPanel(PANELMAIN);
    CloseDevice();
    guard.release();
    return 0;
}

int QuitAll(int, int, int event, void *, int, int)
{
    if (event != ui::EVENT_COMMIT)
        return 0;
    ui::suspendTimerCallbacks();
    SaveSettings(kSettingsFile);
    closeUsb();
    ui::quitUserInterface(0);
    return 0;
}
