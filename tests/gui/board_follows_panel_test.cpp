// A board connected without a settings restore following is brought to what
// the panel shows: at start-up without a settings file, and whenever the
// watchdog opens a board again after it was unplugged.
#include <filesystem>
#include <vector>

#include "src/app/control_register.h"
#include "src/app/dac_calc.h"
#include "src/app/dac_settings.h"
#include "tests/support/program_fixture.h"
#include "tests/support/settled_link.h"

namespace
{

constexpr int kDacSliders[] = {
    PANELMAIN_NUM_VDDSHD, PANELMAIN_NUM_VDDSHC, PANELMAIN_NUM_SKEW,    PANELMAIN_NUM_PHADJ,
    PANELMAIN_NUM_XADJ,   PANELMAIN_NUM_VTH,    PANELMAIN_NUM_AMPLADJ, PANELMAIN_NUM_CLKAMPL,
    PANELMAIN_NUM_DLYADJ, PANELMAIN_NUM_TUNE1,  PANELMAIN_NUM_TUNE2,   PANELMAIN_NUM_TUNE3,
    PANELMAIN_NUM_TUNE4,
};

// The main-panel switches and the register bit each one sets.
constexpr struct {
    int control;
    int bit;
} kSwitchBits[] = {
    {PANELMAIN_RING_INV4, 27}, {PANELMAIN_RING_INV3, 28}, {PANELMAIN_RING_INV2, 29},
    {PANELMAIN_RING_INV1, 30}, {PANELMAIN_CH11_AN, 4},    {PANELMAIN_CH10_AN, 5},
    {PANELMAIN_CH9_AN, 6},     {PANELMAIN_CH8_AN, 7},
};

class BoardFollowsPanel : public ProgramTest
{
  protected:
    static double doubleValue(int control)
    {
        double value = 0.0;
        ui::getCtrlVal(PANELMAIN, control, &value);
        return value;
    }

    static void expectBoardShowsPanel()
    {
        const vboard::VirtualBoard &board = settledBoard();
        EXPECT_TRUE(board.dacSetUp(0));
        EXPECT_TRUE(board.dacSetUp(1));
        for (int control : kDacSliders) {
            const daccalc::DacLoad load =
                daccalc::dacLoad(*daccalc::findSlider(control), doubleValue(control), ChipVariant);
            if (load.channel != daccalc::kNoDac) {
                EXPECT_EQ(board.dacCode(load.channel), load.code) << "slider " << control;
            }
        }
        EXPECT_EQ(board.controlRegister(), AmpRegImage);
        EXPECT_EQ(board.counters().malformedFrames, 0u) << "no chip refused a frame";
        for (const auto &sw : kSwitchBits) {
            EXPECT_EQ((board.controlRegister() >> sw.bit) & 1u,
                      static_cast<unsigned>(intValue(PANELMAIN, sw.control)))
                << "switch " << sw.control;
        }
    }

    static void tickWatchdog() { fireTimerSettled(PANELMAIN, PANELMAIN_TIMER); }
};

TEST_F(BoardFollowsPanel, StartUpWithoutSettingsFileSendsThePanelsInitialValues)
{
    std::filesystem::remove(directory / "settings.cfg");
    settledBoard().enable("VORX_4270-EV");
    runProgram([] {
        EXPECT_EQ(intValue(PANELMAIN, PANELMAIN_CH10_AN), 1);
        EXPECT_EQ(intValue(PANEL3WIRE, PANEL3WIRE_CH10_AN), 1);
        expectBoardShowsPanel();
    });
    EXPECT_EQ(messages, std::vector<std::string>{"Restore Error|Unable to find Restore File"});
}

TEST_F(BoardFollowsPanel, BoardPluggedInAgainTakesWhatChangedWhileItWasAway)
{
    settledBoard().enable("VORX_4270-EV");
    runProgram([] {
        settledBoard().unplug();
        tickWatchdog();
        ASSERT_EQ(intValue(PANELMAIN, PANELMAIN_USB_ALIVE), 0);

        ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_VTH, -0.5);
        CB_DAC(PANELMAIN, PANELMAIN_NUM_VTH, ui::EVENT_COMMIT, nullptr, 0, 0);
        ui::setCtrlVal(PANELMAIN, PANELMAIN_RING_INV2, 1);
        CB_AmpReg(PANELMAIN, PANELMAIN_RING_INV2, ui::EVENT_COMMIT, nullptr, 0, 0);
        settledBoard().clearHistory();

        settledBoard().plug();
        EXPECT_EQ(settledBoard().controlRegister(), 0u); // power-on state
        tickWatchdog();
        EXPECT_EQ(intValue(PANELMAIN, PANELMAIN_USB_ALIVE), 1);
        expectBoardShowsPanel();
    });
}

// A replug gives the board back exactly the register and the DAC codes the
// program last sent: a bit set on the register panel that the taps also
// write stays as it was, and the replay is the DAC set-up, sixteen DAC frames
// and one register load.
TEST_F(BoardFollowsPanel, AReplugBringsBackExactlyWhatWasLastSent)
{
    settledBoard().enable("VORX_4270-EV");
    runProgram([] {
        ui::setCtrlVal(PANEL3WIRE, PANEL3WIRE_CH6_DIG, 1); // digital cell 6, bit 9
        CB_AmpReg(PANEL3WIRE, PANEL3WIRE_CH6_DIG, ui::EVENT_COMMIT, nullptr, 0, 0);
        const unsigned image = AmpRegImage;
        ASSERT_TRUE((image >> 9) & 1u);
        std::vector<int> codes;
        for (int channel = 0; channel < 16; ++channel)
            codes.push_back(settledBoard().dacCode(channel));

        settledBoard().unplug();
        tickWatchdog();
        settledBoard().plug();
        settledBoard().clearCalls();
        settledBoard().setRecording(true);
        tickWatchdog();
        settledBoard().setRecording(false);
        ASSERT_EQ(intValue(PANELMAIN, PANELMAIN_USB_ALIVE), 1);
        EXPECT_EQ(AmpRegImage, image) << "the panel did not change by itself";
        EXPECT_EQ(settledBoard().controlRegister(), image);
        for (int channel = 0; channel < 16; ++channel)
            EXPECT_EQ(settledBoard().dacCode(channel), codes[channel]) << "channel " << channel;
        size_t writes = 0;
        for (const vboard::DriverCall &call : settledBoard().calls())
            writes += call.kind == vboard::DriverCall::Write;
        EXPECT_EQ(writes, 1u + 4u + 16u + 69u) << "the pin state, the set-up, the frames, the register";
    });
}

TEST_F(BoardFollowsPanel, BoardFoundLaterThanStartUpTakesThePanel)
{
    runProgram([] {
        ASSERT_EQ(BoardConnected, 0);
        settledBoard().enable("VORX_4271-EV");
        tickWatchdog();
        ASSERT_EQ(BoardConnected, 1);
        expectBoardShowsPanel();
    });
}

} // namespace
