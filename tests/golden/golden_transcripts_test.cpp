// Golden transcripts: for each scenario, the driver calls the whole program
// makes on the virtual board (every FT_* call with its arguments and bytes,
// in order) and the bus log decoded from them, compared line by line with the
// file tests/golden/<scenario>.txt. A difference fails the scenario and says
// where the transcript first leaves the file.
//
// The program runs in the test process (start-up, the event loop, Quit) on a
// VORX_4270-EV virtual board, in a scratch folder of its own. Its timers
// tick only when a scenario fires them, and after every action the link has
// done all it queued, so that a transcript is the same on every run. Only the
// scenario's own part of the run is kept: start-up up to the event loop, an
// action from the settled panel on, or Quit to the end of the run.
//
// After a change that is meant to alter what the board receives, rewrite the
// files and review them with git diff:
//   VORX_GOLDEN_UPDATE=1 build/tests/golden_tests
// (one scenario: --gtest_filter='*/<scenario>').
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/bus/bus_monitor.h"
#include "platform/d2xx/backend.h"
#include "platform/d2xx/libftdi_backend.h"
#include "remote/command_processor.h"
#include "remote/settings_folder.h"
#include "tests/golden/operator_actions.h"
#include "tests/golden/transcript.h"
#include "tests/support/program_fixture.h"
#include "ui/main_uir.h"

namespace
{

namespace fs = std::filesystem;

// Most settings changed from the complete settings file the program starts with.
constexpr const char *kOtherSettings = "INV1 1\nINV2 0\nINV3 1\nINV4 0\n"
                                       "DLYADJ_POLARITY 1\nTAPTHRESH 0\nCLKSEL 1\n"
                                       "TUNE4 0.1250\nTUNE3 0.2000\nTUNE2 0.3000\nTUNE1 0.1000\n"
                                       "DLYADJ -0.5000\nCLKAMPL -1.2000\nAMPLADJ -0.6000\nXADJ 1.5000\n"
                                       "VTH -0.4000\nPHADJ -1.0000\nSKEW -0.3000\nVDDSHC -0.5000\n"
                                       "VDDSHD -1.0000\nCH8_AN 1\nCH9_AN 0\nCH10_AN 0\nCH11_AN 1\n";
constexpr const char *kOtherSettingsName = "other.cfg";

// The part of the run a scenario's transcript holds.
enum class Window {
    StartUp, // from the program's start until its event loop runs
    Action,  // the scenario's action, from the settled panel on
    Quit,    // the scenario's action, which ends with Quit, to the end of the run
};

struct Scenario {
    const char *name; // the test's and the file's name
    const char *what; // for the file's header
    Window window;
    bool settingsFile; // start with scripts/complete-settings.cfg as settings.cfg
    void (*act)(const fs::path &directory) = nullptr;
    bool readsOverRemote = false;
};

// Names the scenario in the test's listing and its failure messages.
void PrintTo(const Scenario &scenario, std::ostream *out)
{
    *out << scenario.name;
}

void writeOtherSettings(const fs::path &directory)
{
    std::ofstream(directory / kOtherSettingsName) << kOtherSettings;
}

void loadFromFileMenu(const fs::path &directory)
{
    writeOtherSettings(directory);
    ui::testing::setFileSelectHandler([path = (directory / kOtherSettingsName).string()](
                                          const std::string &, ui::FileSelectMode, std::string *chosen) {
        *chosen = path;
        return 1;
    });
    golden::chooseMenuItem(PANELMAIN, "&Open configuration");
}

void loadOverRemote(const fs::path &directory)
{
    writeOtherSettings(directory);
    int failure = 0;
    remote::CommandProcessor processor(remote::SettingsFolder::open(directory.string(), &failure));
    const remote::LineResult result =
        processor.execute(std::string("MMEM:LOAD '") + kOtherSettingsName + "'");
    usblink::settle();
    EXPECT_FALSE(result.error) << remote::formatError(*result.error);
}

void replug(const fs::path &)
{
    settledBoard().unplug();
    golden::tick(PANELMAIN, PANELMAIN_TIMER);
    golden::click(PANELMAIN, PANELMAIN_RING_INV2); // changed while the board is away
    settledBoard().plug();
    golden::tick(PANELMAIN, PANELMAIN_TIMER);
}

void readBack(const fs::path &)
{
    settledBoard().setAdcInput(1, 1.5);
    settledBoard().setAdcInput(2, 0.25);
    settledBoard().setAdcInput(3, 0.362);
    golden::tick(RAW, RAW_CMD_ADC);
}

// The middle of a vertical slide's track, some way down from its top.
QPoint onVerticalTrack(int control, int down)
{
    const QWidget *slide = golden::widgetOf(PANELMAIN, control);
    return QPoint(slide ? slide->width() / 2 : 0, down);
}

void dragDacSlider(const fs::path &)
{
    const QPoint from = onVerticalTrack(PANELMAIN_NUM_VTH, 40);
    golden::drag(PANELMAIN, PANELMAIN_NUM_VTH, from, {from - QPoint(0, 5), from - QPoint(0, 10)});
}

void dragTapSlider(const fs::path &)
{
    const QPoint from(5, 10);
    golden::drag(PANELMAIN, PANELMAIN_NUM_TUNE3, from, {from + QPoint(40, 0), from + QPoint(80, 0)});
}

void fineAdjust(const fs::path &)
{
    golden::doubleClick(PANELMAIN, PANELMAIN_NUM_VTH, onVerticalTrack(PANELMAIN_NUM_VTH, 40));
    ASSERT_NE(FinePanel, 0);
    const QPoint from(20, 10);
    golden::drag(FinePanel, FineSlider, from, {from + QPoint(50, 0), from + QPoint(100, 0)});
    golden::click(FinePanel, FineCloseButton);
}

void wheelSteps(const fs::path &)
{
    golden::wheel(PANELMAIN, PANELMAIN_NUM_PHADJ, 120);
    golden::wheel(PANELMAIN, PANELMAIN_NUM_TUNE1, -120);
}

void registerPanelTwin(const fs::path &)
{
    golden::chooseMenuItem(PANELMAIN, "View/Modify 32 bit &Register");
    golden::click(PANEL3WIRE, PANEL3WIRE_RING_INV2);
}

// The button in front selects the other clock, then the other button brings it back.
void clockButtons(const fs::path &)
{
    golden::click(PANELMAIN, PANELMAIN_CLOCK0);
    golden::click(PANELMAIN, PANELMAIN_CLOCK1);
}

// INV1 clicked and the Quit button at once, the click's register load still
// on its way: Quit lets it reach the board first.
void quitAfterAChange(const fs::path &)
{
    QTest::mouseClick(golden::widgetOf(PANELMAIN, PANELMAIN_RING_INV1), Qt::LeftButton);
    QTest::mouseClick(golden::widgetOf(PANELMAIN, PANELMAIN_CMDQUIT), Qt::LeftButton);
}

void delayPolarity(const fs::path &)
{
    golden::click(PANELMAIN, PANELMAIN_DLYADJ_POLARITY);
}

const Scenario kScenarios[] = {
    {"startup_with_settings_file", "start-up with scripts/complete-settings.cfg as settings.cfg",
     Window::StartUp, true},
    {"startup_without_settings_file", "start-up without a settings file", Window::StartUp, false},
    {"dac_slider_drag", "the VTH slider dragged up in two moves and released", Window::Action, true,
     dragDacSlider},
    {"tap_slider_drag", "the Tap 3 slider dragged right in two moves and released", Window::Action, true,
     dragTapSlider},
    {"fine_adjust_move",
     "a double click on VTH, the fine-adjust slider dragged in two moves and released, the panel closed",
     Window::Action, true, fineAdjust},
    {"wheel_steps", "a wheel notch up on Clock Multiplier, a notch down on Tap 1", Window::Action, true,
     wheelSteps},
    {"register_panel_twin_switch", "the register panel opened from the menu, its INV2 switch clicked",
     Window::Action, true, registerPanelTwin},
    {"clock_buttons", "a click on the clock button in front, then on the other one", Window::Action, true,
     clockButtons},
    {"delay_polarity_switch", "a click on the main panel's delay polarity switch", Window::Action, true,
     delayPolarity},
    {"file_menu_load", "File, Open configuration of a file with every setting changed", Window::Action, true,
     loadFromFileMenu},
    {"remote_mmem_load", "MMEM:LOAD of a file with every setting changed, over the remote interface",
     Window::Action, true, loadOverRemote, true},
    {"replug",
     "the board unplugged, a watchdog tick, INV2 clicked while it is away, the board plugged in, a watchdog "
     "tick",
     Window::Action, true, replug},
    {"readback", "one tick of the read-back timer with 1.5 V, 0.25 V and 0.362 V on ADC channels 1 to 3",
     Window::Action, true, readBack},
    {"quit", "INV1 clicked, then at once the Quit button", Window::Quit, true, quitAfterAChange},
};

// Why this machine cannot give the transcripts; empty when it can.
std::string unavailableHere()
{
    if (std::getenv("VORX_VIRTUAL_BOARD"))
        return "VORX_VIRTUAL_BOARD is set: the boards it lists would enter every device listing";
    if (!d2xx::libftdiBackend().list().empty())
        return "a real FTDI chip is attached: it would enter every device listing";
    return {};
}

// The remote interface reads files only where the kernel resolves names
// beneath a folder.
bool folderNamesResolve(const fs::path &directory)
{
    int failure = 0;
    remote::CommandProcessor processor(remote::SettingsFolder::open(directory.string(), &failure));
    return !processor.execute("MMEM:CAT?").error;
}

class GoldenTranscript : public ProgramTest, public ::testing::WithParamInterface<Scenario>
{
  protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        busLog = directory / "bus.log";
        // Start-up hands the platform what the environment names, as the program does.
        setenv("VORX_BUS_LOG", busLog.c_str(), 1);
        bus::configureMonitor({{busLog.string(), "VORX_BUS_LOG"}, {}});
    }

    void TearDown() override
    {
        endBusLog();
        ProgramTest::TearDown();
    }

    // The bus log's run ends, as when the program's process ends.
    static void endBusLog()
    {
        unsetenv("VORX_BUS_LOG");
        bus::configureMonitor({});
    }

    void beginWindow()
    {
        settledBoard().clearCalls();
        settledBoard().setRecording(true);
        busLogStart = fs::exists(busLog) ? fs::file_size(busLog) : 0; // the monitor opens it at its first use
    }

    void endWindow()
    {
        calls = settledBoard().calls();
        settledBoard().setRecording(false);
        busLines = golden::linesFrom(busLog, busLogStart);
        // A run's dated first line tells when, not what.
        std::erase_if(busLines, [](const std::string &line) { return line.starts_with("RUN "); });
    }

    // Runs the scenario on the program; the window's part is kept.
    void run(const Scenario &scenario)
    {
        if (scenario.settingsFile)
            fs::copy_file(VORX_COMPLETE_SETTINGS_FILE, directory / "settings.cfg");
        settledBoard().enable("VORX_4270-EV");
        // A tick that came by itself, when start-up took longer than an
        // interval, would add its device listing to the transcript.
        ui::suspendTimerCallbacks();
        if (scenario.window == Window::StartUp)
            beginWindow();
        runProgram([this, &scenario] {
            if (scenario.window == Window::StartUp) {
                endWindow();
                return;
            }
            beginWindow();
            if (scenario.act)
                scenario.act(directory);
            if (scenario.window == Window::Action)
                endWindow();
        });
        if (scenario.window == Window::Quit) {
            endBusLog();
            endWindow();
        }
    }

    static std::string kept(Window window)
    {
        switch (window) {
        case Window::StartUp:
            return "Kept: the program's start until its event loop runs.";
        case Window::Action:
            return "Kept: from the panel after start-up, settled, to the end of the action.";
        case Window::Quit:
            return "Kept: from the panel after start-up, settled, through the action and Quit to the end of "
                   "the run.";
        }
        return {};
    }

    static std::vector<std::string> header(const Scenario &scenario)
    {
        return {
            std::string("Golden transcript \"") + scenario.name + "\": " + scenario.what + ".",
            kept(scenario.window),
            "The driver calls the program made, in order, as the virtual board (VORX_4270-EV) recorded them,",
            "then the bus log decoded from them (its dated RUN line left out).",
            "Made by tests/golden/golden_transcripts_test.cpp; after an intended change, rewrite it with",
            std::string("  VORX_GOLDEN_UPDATE=1 build/tests/golden_tests --gtest_filter='*/") +
                scenario.name + "'"};
    }

    fs::path busLog;
    std::uintmax_t busLogStart = 0;
    std::vector<vboard::DriverCall> calls;
    std::vector<std::string> busLines;
};

TEST_P(GoldenTranscript, MatchesTheStoredFile)
{
    const Scenario &scenario = GetParam();
    if (const std::string reason = unavailableHere(); !reason.empty())
        GTEST_SKIP() << reason;
    if (scenario.readsOverRemote && !folderNamesResolve(directory))
        GTEST_SKIP() << "the kernel does not resolve names beneath a folder (openat2)";
    run(scenario);
    const std::vector<std::string> now = golden::transcriptLines(calls, busLines);
    const fs::path file = fs::path(VORX_GOLDEN_DIR) / (std::string(scenario.name) + ".txt");

    const char *update = std::getenv("VORX_GOLDEN_UPDATE");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(golden::writeTranscript(file, header(scenario), now)) << "cannot write " << file;
        return;
    }
    const std::optional<golden::StoredTranscript> stored = golden::readTranscript(file);
    ASSERT_TRUE(stored) << "no stored transcript " << file << ": make it with VORX_GOLDEN_UPDATE=1";
    if (const auto difference = golden::firstDifference(file, *stored, now))
        ADD_FAILURE() << *difference;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, GoldenTranscript, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
