// Start-up and quit of the whole program on the virtual board.
#include <filesystem>
#include <fstream>
#include <memory>

#include <QWidget>

#include "platform/instance_guard.h"
#include "src/board_guard.h"
#include "tests/support/program_fixture.h"
#include "tests/support/settled_link.h"

using vboard::DacWord;

namespace
{

// The first set-up round, the idle codes of channels 0-14, the forced set-up
// round and channel 15.
std::vector<DacWord> idlePattern()
{
    std::vector<DacWord> words{{0, 0x8004}, {0, 0x900F}, {1, 0x8004}, {1, 0x900F}};
    for (int channel = 0; channel <= 14; ++channel)
        words.push_back({channel > 7 ? 1 : 0, static_cast<uint16_t>((channel % 8) << 12)});
    for (int chip = 0; chip < 2; ++chip) {
        words.push_back({chip, 0x8004});
        words.push_back({chip, 0x900F});
    }
    words.push_back({1, 0x7FFF});
    return words;
}

const std::string kTitle =
    "Vorxlabs: 4270/1-PLQ Advanced Driver/Amplifier Control Software" + std::string(58, ' ') + "V 1.0.9";

} // namespace

class StartupTest : public ProgramTest
{
};

TEST_F(StartupTest, WithEachBoardVariant)
{
    struct Case {
        const char *description;
        const char *chipType;
        int ampladjVisible;
    };
    for (const Case &c : {Case{"VORX_4270-EV", "VORX_4270", 1}, Case{"VORX_4271-EV", "VORX_4271", 0}}) {
        SCOPED_TRACE(c.description);
        settledBoard().reset();
        freshProgram();
        std::filesystem::remove(directory / "settings.cfg");
        settledBoard().enable(c.description);
        runProgram([&c] {
            EXPECT_EQ(textValue(PANELMAIN, PANELMAIN_CHIP_TYPE), c.chipType);
            EXPECT_EQ(visible(PANELMAIN, PANELMAIN_NUM_AMPLADJ), c.ampladjVisible);
            EXPECT_EQ(intValue(PANELMAIN, PANELMAIN_USB_ALIVE), 1);
            EXPECT_EQ(visible(PANELMAIN, PANELMAIN_T_PLEASE_WAIT), 0);
            EXPECT_EQ(BoardConnected, 1);
            EXPECT_EQ(WaitingForBoard, 0);
            // The idle pattern, then the panel's own values (the settings file is missing).
            const std::vector<DacWord> &history = settledBoard().dacHistory();
            const std::vector<DacWord> idle = idlePattern();
            ASSERT_GE(history.size(), idle.size());
            EXPECT_EQ(std::vector<DacWord>(history.begin(), history.begin() + idle.size()), idle);
            std::string title;
            ui::getPanelTitle(PANELMAIN, &title);
            EXPECT_EQ(title, kTitle);
            EXPECT_EQ(textValue(PANELMAIN, PANELMAIN_TEXTMSG), "V 1.0.9");
            EXPECT_EQ(panelVisible(PANELMAIN), 1);
        });
    }
}

TEST_F(StartupTest, WithoutBoard)
{
    runProgram([] {
        EXPECT_EQ(textValue(PANELMAIN, PANELMAIN_CHIP_TYPE), "VORX_4270");
        EXPECT_EQ(visible(PANELMAIN, PANELMAIN_NUM_AMPLADJ), 1);
        EXPECT_EQ(intValue(PANELMAIN, PANELMAIN_USB_ALIVE), 0);
        EXPECT_EQ(visible(PANELMAIN, PANELMAIN_T_PLEASE_WAIT), 1);
        EXPECT_EQ(BoardConnected, 0);
        EXPECT_EQ(WaitingForBoard, 1);
        EXPECT_EQ(DeviceHandle, kNoDevice);
    });
}

TEST_F(StartupTest, HelpPanelIsResizedToScroll)
{
    runProgram([] {
        int height = 0, width = 0, top = 0;
        ui::getPanelAttribute(PANELHELP, ui::ATTR_PANEL_HEIGHT, &height);
        ui::getPanelAttribute(PANELHELP, ui::ATTR_PANEL_WIDTH, &width);
        ui::getPanelAttribute(PANELHELP, ui::ATTR_PANEL_TOP, &top);
        EXPECT_EQ(height, 600);
        EXPECT_EQ(width, 850);
        EXPECT_EQ(top, 300);
    });
}

TEST_F(StartupTest, MissingSettingsFileIsReportedAndQuitSavesIt)
{
    settledBoard().enable("VORX_4270-EV");
    runProgram();
    EXPECT_EQ(messages, (std::vector<std::string>{"Restore Error|Unable to find Restore File"}));
    EXPECT_TRUE(std::filesystem::exists(directory / "settings.cfg"));
}

TEST_F(StartupTest, QuitSaysWhenTheSettingsCannotBeSavedAndStillQuits)
{
    runProgram();
    std::filesystem::permissions(directory / "settings.cfg", std::filesystem::perms::owner_read);
    const std::string before = [] {
        std::ifstream in("settings.cfg");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    messages.clear();
    freshProgram();
    runProgram([] { ui::setCtrlVal(PANELMAIN, PANELMAIN_RING_INV1, 1); });
    EXPECT_EQ(messages,
              (std::vector<std::string>{
                  "Save Error|Unable to save the settings to \"settings.cfg\":\nPermission denied"}));
    std::ifstream in("settings.cfg");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
}

TEST_F(StartupTest, PartialSettingsFileIsReported)
{
    std::ofstream("settings.cfg") << "INV1 0\nINV2 0\nINV3 0\n";
    runProgram();
    EXPECT_EQ(messages,
              (std::vector<std::string>{"Restore Error|Unable to Restore All Settings.  3 of 24 Restored"}));
}

TEST_F(StartupTest, SavedSettingsRestoreWithoutMessage)
{
    runProgram();
    messages.clear();
    freshProgram();
    runProgram();
    EXPECT_TRUE(messages.empty());
}

TEST_F(StartupTest, SecondCopyForTheSameBoardIsRefused)
{
    platform::InstanceGuard running(boardGuardName(vboard::kSerialNumber),
                                    platform::InstanceGuard::Requests::Taken);
    ASSERT_TRUE(running.held());
    settledBoard().enable("VORX_4270-EV");
    settledBoard().setRecording(true);
    testing::internal::CaptureStdout();
    const int status = startProgram();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Program Already Running\nMultiple Executions are Disallowed\n");
    EXPECT_EQ(status, 1);
    // The message stands in a box naming the board, and the copy that drives
    // the board is asked to bring its panel to the front.
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "Program Already Running|Multiple Executions are Disallowed\n"
                            "Board " +
                            std::string(vboard::kSerialNumber) +
                            " is driven by another copy of the program; its main panel is brought to "
                            "the front."}));
    EXPECT_TRUE(delays.empty());
    EXPECT_EQ(running.takeRequests(), std::vector<std::string>{"raise"});
    usblink::settle();
    // The device list, read to know the board, is all the board saw.
    for (const vboard::DriverCall &call : vboard::board().calls())
        EXPECT_TRUE(call.kind == vboard::DriverCall::CreateDeviceInfoList ||
                    call.kind == vboard::DriverCall::GetDeviceInfoList);
    EXPECT_FALSE(std::filesystem::exists(directory / "settings.cfg"));
    EXPECT_LT(PANELMAIN, 0);
}

// A copy that asks for a board another copy drives, or finds every board it
// may take driven, is refused as a second copy for that board is.
TEST_F(StartupTest, ACopyForABoardOnlyAnotherCopyMayDriveIsRefused)
{
    struct Case {
        std::vector<std::string> driven;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {{"B2"}, {"--board", "B2"}},
        {{"B2"}, {"--board", "vorx_4271-ev"}},
        {{"A1", "B2"}, {}},
    };
    vboard::board(0).enable("VORX_4270-EV", "A1");
    vboard::board(1).enable("VORX_4271-EV", "B2");
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.driven.size() << " driven, " << c.options.size() << " options");
        freshProgram();
        std::vector<std::unique_ptr<platform::InstanceGuard>> otherCopies;
        for (const std::string &serial : c.driven)
            otherCopies.push_back(std::make_unique<platform::InstanceGuard>(boardGuardName(serial)));
        testing::internal::CaptureStdout();
        const int status = startProgram(c.options);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Program Already Running\nMultiple Executions are Disallowed\n");
        EXPECT_EQ(status, 1);
    }
}

TEST_F(StartupTest, ACopyForAnotherBoardRunsAndOpensOnlyItsBoard)
{
    platform::InstanceGuard running(boardGuardName("B2"));
    vboard::board(0).enable("VORX_4270-EV", "A1");
    vboard::board(1).enable("VORX_4271-EV", "B2");
    // The copy asks for the board the other copy does not drive.
    runProgram({"--board", "A1"}, [] {
        EXPECT_EQ(openedBoard().serialNumber, "A1");
        EXPECT_EQ(textValue(PANELMAIN, PANELMAIN_CHIP_TYPE), "VORX_4270");
    });
    EXPECT_EQ(vboard::board(1).bitMode(), 0); // never opened
}

// A copy refused for the board this one drives asks it to come to the front:
// the main panel shows again, in front, at the next tick.
TEST_F(StartupTest, TheMainPanelComesToTheFrontWhenARefusedCopyAsks)
{
    settledBoard().enable("VORX_4270-EV");
    runProgram([] {
        ui::hidePanel(PANELMAIN);
        fireTimerSettled(PANELMAIN, PANELMAIN_TIMER);
        EXPECT_EQ(panelVisible(PANELMAIN), 0) << "nobody asked";
        ASSERT_TRUE(askDrivingCopyToRaise(vboard::kSerialNumber));
        fireTimerSettled(PANELMAIN, PANELMAIN_TIMER);
        EXPECT_EQ(panelVisible(PANELMAIN), 1);
    });
}

TEST_F(StartupTest, GuardIsFreeAgainAfterQuit)
{
    vboard::board().enable("VORX_4270-EV");
    runProgram();
    platform::InstanceGuard next(boardGuardName(vboard::kSerialNumber));
    EXPECT_FALSE(next.alreadyExisted());
}

TEST_F(StartupTest, PanelThatCannotBeLoadedEndsWithMinusOne)
{
    for (int resource : {uir::PANELMAIN, uir::RAW, uir::PANEL3WIRE, uir::PANELHELP, uir::PANELIO}) {
        SCOPED_TRACE(resource);
        freshProgram();
        ui::testing::failLoadOfResource(resource);
        char name[] = "vorx-control";
        char *argv[] = {name, nullptr};
        ASSERT_EQ(ProgramMain(1, argv), -1);
        EXPECT_FALSE(std::filesystem::exists(directory / "settings.cfg"));
    }
}

TEST_F(StartupTest, MainCloseBoxQuitsLikeTheQuitButton)
{
    QTimer::singleShot(0, [] { ui::testing::panelWidget(PANELMAIN)->window()->close(); });
    char name[] = "vorx-control";
    char *argv[] = {name, nullptr};
    ASSERT_EQ(ProgramMain(1, argv), 0);
    EXPECT_TRUE(std::filesystem::exists(directory / "settings.cfg"));
    EXPECT_TRUE(ui::testing::timersSuspended());
}
