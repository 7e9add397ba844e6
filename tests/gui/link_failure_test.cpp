// The panel tells the truth through a link fault the device list does not
// show: the first failed transfer turns the board absent at once, nothing
// more is tried on the dead link, readings from it are no measurements, and
// a board that left and came back between two ticks is opened again and
// brought to the panel.
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include <cmath>
#include <future>
#include <string>
#include <vector>

#include "remote/command_processor.h"
#include "src/app/dac_calc.h"
#include "src/app/dac_settings.h"
#include "src/app/readback.h"
#include "src/app/readback_results.h"
#include "src/link/link_end.h"
#include "tests/support/program_fixture.h"
#include "tests/support/settled_link.h"

namespace
{

using vboard::DriverCall;

class LinkFailure : public ProgramTest
{
  protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        settledBoard().setAdcInput(1, 1.25);
        settledBoard().setAdcInput(2, 2.5);
        settledBoard().setAdcInput(3, 0.362); // 32.00 degC
        settledBoard().enable("VORX_4270-EV");
    }
    void TearDown() override
    {
        clearReadbackListeners();
        ProgramTest::TearDown();
    }

    static void watchdogTick() { fireTimerSettled(PANELMAIN, PANELMAIN_TIMER); }
    static void readBackTick() { fireTimerSettled(RAW, RAW_CMD_ADC); }

    static std::vector<FT_STATUS> statuses(DriverCall::Kind kind)
    {
        std::vector<FT_STATUS> found;
        for (const DriverCall &call : settledBoard().calls())
            if (call.kind == kind)
                found.push_back(call.status);
        return found;
    }

    static void moveVth(double value)
    {
        ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_VTH, value);
        CB_DAC(PANELMAIN, PANELMAIN_NUM_VTH, ui::EVENT_COMMIT, nullptr, 0, 0);
        usblink::settle();
    }

    static double doubleValueOf(int control)
    {
        double value = 0.0;
        ui::getCtrlVal(PANELMAIN, control, &value);
        return value;
    }

    static std::string stateText()
    {
        auto *window = qobject_cast<QMainWindow *>(ui::testing::panelWidget(PANELMAIN));
        return window->statusBar()->findChild<QLabel *>("statusState")->text().toStdString();
    }

    static std::string query(const std::string &line)
    {
        remote::CommandProcessor processor;
        return processor.execute(line).answer.value_or("<none>");
    }

    // The board holds what the panel shows, and refused no frame.
    static void expectBoardShowsPanel()
    {
        const vboard::VirtualBoard &board = settledBoard();
        double vth = 0.0;
        ui::getCtrlVal(PANELMAIN, PANELMAIN_NUM_VTH, &vth);
        const daccalc::DacLoad load =
            daccalc::dacLoad(*daccalc::findSlider(PANELMAIN_NUM_VTH), vth, ChipVariant);
        EXPECT_TRUE(board.dacSetUp(0) && board.dacSetUp(1));
        EXPECT_EQ(board.dacCode(load.channel), load.code);
        EXPECT_EQ(board.controlRegister(), AmpRegImage);
        EXPECT_EQ(board.counters().malformedFrames, 0u);
    }

    static void expectBoardAbsentEverywhere()
    {
        EXPECT_EQ(intValue(PANELMAIN, PANELMAIN_USB_ALIVE), 0);
        EXPECT_EQ(BoardConnected, 0);
        EXPECT_EQ(query("SYST:CONN?"), "0");
        EXPECT_EQ(stateText().rfind("No board connected", 0), 0u) << stateText();
    }
};

TEST_F(LinkFailure, TheFirstFailedWriteLosesTheLinkAtOnceAndNothingMoreIsTried)
{
    runProgram([] {
        settledBoard().unplug(); // the watchdog has not looked yet
        settledBoard().setRecording(true);
        moveVth(-0.5);
        expectBoardAbsentEverywhere();
        EXPECT_EQ(statuses(DriverCall::Write), std::vector<FT_STATUS>{FT_IO_ERROR})
            << "the rest of the frame and the register load are not attempted";

        readBackTick();
        moveVth(-0.25);
        EXPECT_EQ(statuses(DriverCall::Write).size(), 1u);
        EXPECT_TRUE(statuses(DriverCall::GetBitMode).empty());

        settledBoard().plug();
        watchdogTick();
        EXPECT_EQ(intValue(PANELMAIN, PANELMAIN_USB_ALIVE), 1);
        EXPECT_EQ(query("SYST:CONN?"), "1");
        expectBoardShowsPanel();
    });
}

TEST_F(LinkFailure, AReplugShorterThanATickIsCaughtWithoutAnyOperatorActivity)
{
    for (const bool readBackFirst : {false, true}) {
        SCOPED_TRACE(readBackFirst ? "a read-back comes first" : "the watchdog comes first");
        settledBoard().reset();
        freshProgram();
        settledBoard().enable("VORX_4270-EV");
        settledBoard().setAdcInput(3, 0.362);
        runProgram([readBackFirst] {
            moveVth(-0.75);
            settledBoard().unplug();
            settledBoard().plug(); // power-on: nothing set up, register 0
            if (readBackFirst) {
                readBackTick();
                expectBoardAbsentEverywhere();
            }
            watchdogTick();
            EXPECT_EQ(intValue(PANELMAIN, PANELMAIN_USB_ALIVE), 1);
            expectBoardShowsPanel();
            readBackTick();
            EXPECT_EQ(textValue(PANELMAIN, PANELMAIN_TEMP), "32.00 degC");
        });
    }
}

TEST_F(LinkFailure, ReadingsFromAFailedLinkAreNoMeasurements)
{
    std::vector<ReadbackResult> published;
    addReadbackListener([&published](const ReadbackResult &result) { published.push_back(result); });
    runProgram([&published] {
        readBackTick();
        ASSERT_EQ(published.size(), 1u);
        EXPECT_TRUE(published.back().boardConnected);
        EXPECT_EQ(query("MEAS:TEMP?"), "32.00");
        EXPECT_EQ(query("MEAS:DCYC1?"), "-1.25");

        settledBoard().unplug(); // the watchdog has not looked yet
        readBackTick();
        ASSERT_EQ(published.size(), 2u);
        EXPECT_FALSE(published.back().boardConnected);
        EXPECT_EQ(published.back().boardDescription, "");
        EXPECT_EQ(textValue(PANELMAIN, PANELMAIN_TEMP), "X.XX degC");
        EXPECT_TRUE(std::isnan(doubleValueOf(PANELMAIN_ADC1))) << "the field is blank";
        EXPECT_TRUE(std::isnan(doubleValueOf(PANELMAIN_ADC2))) << "the field is blank";
        for (const char *measurement : {"MEAS:TEMP?", "MEAS:DCYC1?", "MEAS:DCYC2?"})
            EXPECT_EQ(query(measurement), "9.91E+37") << measurement;
    });
}

// The link end loses its device after the read-back's conversions were
// queued on a link the panels knew as usable: no transfer fails, the reads
// cannot run and return the idle line's all ones. That is no measurement,
// though the LED is still on when the results arrive.
TEST_F(LinkFailure, ConversionsThatCouldNotRunAreNoMeasurementsWhateverTheLedShows)
{
    std::vector<ReadbackResult> published;
    addReadbackListener([&published](const ReadbackResult &result) { published.push_back(result); });
    runProgram([&published] {
        std::promise<void> started, release;
        usblink::submit([&] {
            started.set_value();
            release.get_future().wait();
        });
        started.get_future().wait();
        usblink::submit(usblink::resetLinkEnd); // as a failed reopening of a board gone for a moment
        CB_ReadADC(RAW, RAW_CMD_ADC, ui::EVENT_TIMER_TICK, nullptr, 0, 0);
        release.set_value();
        usblink::settle();

        EXPECT_EQ(intValue(PANELMAIN, PANELMAIN_USB_ALIVE), 1) << "no transfer failed";
        ASSERT_EQ(published.size(), 1u);
        EXPECT_FALSE(published.back().boardConnected);
        EXPECT_EQ(textValue(PANELMAIN, PANELMAIN_TEMP), "X.XX degC");
        EXPECT_TRUE(std::isnan(doubleValueOf(PANELMAIN_ADC1))) << "the field is blank";
        EXPECT_EQ(query("MEAS:TEMP?"), "9.91E+37");
    });
}

TEST_F(LinkFailure, NoReadingIsShownBeforeTheFirstReadBack)
{
    runProgram([] {
        EXPECT_EQ(query("SYST:CONN?"), "1");
        EXPECT_TRUE(std::isnan(doubleValueOf(PANELMAIN_ADC1))) << "the field is blank";
        EXPECT_TRUE(std::isnan(doubleValueOf(PANELMAIN_ADC2))) << "the field is blank";
        EXPECT_EQ(query("MEAS:TEMP?;:MEAS:DCYC1?;:MEAS:DCYC2?"), "9.91E+37;9.91E+37;9.91E+37");
        readBackTick();
        EXPECT_EQ(query("MEAS:TEMP?;:MEAS:DCYC1?;:MEAS:DCYC2?"), "32.00;-1.25;-2.5");
    });
}

TEST_F(LinkFailure, TheReadingsAreBlankFromTheMomentTheLinkIsLost)
{
    runProgram([] {
        readBackTick();
        ASSERT_EQ(query("MEAS:TEMP?"), "32.00");
        settledBoard().unplug();
        moveVth(0.5); // the write fails: the link is lost, no read-back has run since
        EXPECT_EQ(intValue(PANELMAIN, PANELMAIN_USB_ALIVE), 0);
        for (const char *measurement : {"MEAS:TEMP?", "MEAS:DCYC1?", "MEAS:DCYC2?"})
            EXPECT_EQ(query(measurement), "9.91E+37") << measurement;
        EXPECT_EQ(textValue(PANELMAIN, PANELMAIN_TEMP), "X.XX degC");
    });
}

} // namespace
