// The read-back ticking against the virtual board's ADC inputs.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <cmath>
#include <string>

#include "platform/virtual_board/virtual_board.h"
#include "src/app/output_clock.h"
#include "src/app/readback.h"
#include "src/app/state.h"
#include "src/lowlevel.h"
#include "tests/support/monitor_panels_fixture.h"
#include "tests/support/settled_link.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"
#include "ui/toolkit_testing.h"

namespace
{

class Readback : public MonitorPanelsTest
{
  protected:
    static void tick() { readBackTick(); }

    template <class T> static T value(int panel, int control)
    {
        T v{};
        ui::getCtrlVal(panel, control, &v);
        return v;
    }
};

TEST(ReadbackCalculations, TapRemainderWithinEachEighthAndOutsideTheRange)
{
    const struct {
        double t;
        double shown;
    } cases[] = {
        {0.125, 0.0},
        {0.25, 0.0},
        {0.5, 0.0},
        {1.0, 0.0},
        {0.05, -1.32},
        {0.3, -1.32},
        {0.26, -2.024},
        {0.0, -2.2},
        {1.2, -3.4},
        {-0.1, -2.1},
        {0.125000001, -2.1999999824},
        {0.875, 0.0},
        {0.9, -1.76},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(tapRemainder(c.t), c.shown, 1e-9) << "t = " << c.t;
}

TEST(ReadbackCalculations, TemperatureFromTheChannelThreeReading)
{
    EXPECT_DOUBLE_EQ(dieTemperature(0.362), 32.0);
    EXPECT_EQ(temperatureText(0.362), "32.00 degC");
    EXPECT_EQ(temperatureText(0.0), "27.48 degC"); // 27.475 lies just above it in binary
    EXPECT_EQ(temperatureText(-4.0), "-22.52 degC");
}

TEST_F(Readback, EachTickShowsTheMonitorsAndTheTemperatureOnTheMainPanel)
{
    settledBoard().setAdcInput(1, 1.5);
    settledBoard().setAdcInput(2, 0.25);
    settledBoard().setAdcInput(3, 0.362);
    const auto conversionsBefore = settledBoard().counters().adcConversions;

    tick();

    EXPECT_EQ(settledBoard().counters().adcConversions - conversionsBefore, 3u);
    EXPECT_DOUBLE_EQ(value<double>(PANELMAIN, PANELMAIN_ADC1), -1.5);
    EXPECT_DOUBLE_EQ(value<double>(PANELMAIN, PANELMAIN_ADC2), -0.25);
    EXPECT_EQ(value<std::string>(PANELMAIN, PANELMAIN_TEMP), "32.00 degC");

    ui::setCtrlVal(PANELMAIN, PANELMAIN_USB_ALIVE, 0);
    tick();
    EXPECT_EQ(value<std::string>(PANELMAIN, PANELMAIN_TEMP), "X.XX degC");
}

// What a numeric field shows, as the operator reads it.
std::string shownText(int panel, int control)
{
    const QWidget *widget = ui::testing::controlWidget(panel, control);
    const auto *field = widget ? widget->findChild<QLineEdit *>() : nullptr;
    return field ? field->text().toStdString() : "(no field)";
}

TEST_F(Readback, WhileNoBoardIsConnectedTheReadingsShowNothing)
{
    RawDataShown = 1;
    ui::displayPanel(RAW);
    resetLowlevel();
    settledBoard().reset();
    ui::setCtrlVal(PANELMAIN, PANELMAIN_USB_ALIVE, 0);
    tick();
    for (const auto &[panel, control] : {std::pair{PANELMAIN, PANELMAIN_ADC1},
                                         {PANELMAIN, PANELMAIN_ADC2},
                                         {RAW, RAW_ADC1},
                                         {RAW, RAW_ADC2},
                                         {RAW, RAW_ADC3}}) {
        EXPECT_EQ(shownText(panel, control), "") << control;
        EXPECT_TRUE(std::isnan(value<double>(panel, control))) << control;
    }

    // The LED alone makes no measurement: conversions that could not run on
    // an open link read the idle line's all ones, which are not shown.
    ui::setCtrlVal(PANELMAIN, PANELMAIN_USB_ALIVE, 1);
    tick();
    EXPECT_EQ(shownText(PANELMAIN, PANELMAIN_ADC1), "");
    EXPECT_EQ(shownText(RAW, RAW_ADC2), "");
    EXPECT_EQ(value<std::string>(PANELMAIN, PANELMAIN_TEMP), "X.XX degC");
}

// Negating a reading of 0 would give -0, which the readings log writes as "-0.000".
TEST_F(Readback, ADutyCycleOfZeroIsZeroWithoutASign)
{
    settledBoard().setAdcInput(1, 0.0);
    tick();
    EXPECT_EQ(shownText(PANELMAIN, PANELMAIN_ADC1), "0.000");
    EXPECT_FALSE(std::signbit(value<double>(PANELMAIN, PANELMAIN_ADC1)));
}

TEST_F(Readback, TheRawPanelIsLeftAloneWhileItIsHidden)
{
    settledBoard().setAdcInput(1, 1.5);
    ui::setCtrlVal(PANELMAIN, PANELMAIN_RING_INV1, 1);
    tick();
    EXPECT_EQ(value<double>(RAW, RAW_ADC1), 0.0);
    EXPECT_EQ(value<double>(RAW, RAW_ADC3), 0.0);
    EXPECT_EQ(value<double>(RAW, RAW_NUM_TUNE1), 0.0);
    EXPECT_EQ(value<double>(RAW, RAW_TX_XADJ), 0.0);
    EXPECT_EQ(value<std::string>(RAW, RAW_STRING_2), "");
}

TEST_F(Readback, TheRawPanelShowsReadingsRemaindersCopiesAndWords)
{
    RawDataShown = 1;
    settledBoard().setAdcInput(1, 1.5);
    settledBoard().setAdcInput(2, 0.25);
    settledBoard().setAdcInput(3, 0.362);
    const struct {
        int source;
        double t;
        int target;
        double shown;
    } taps[] = {
        {PANELMAIN_NUM_TUNE1, 0.05, RAW_NUM_TUNE1, -1.32},
        {PANELMAIN_NUM_TUNE2, 0.26, RAW_NUM_TUNE2, -2.024},
        {PANELMAIN_NUM_TUNE3, 0.5, RAW_NUM_TUNE3, 0.0},
        {PANELMAIN_NUM_TUNE4, 0.0, RAW_NUM_TUNE4, -2.2},
    };
    for (const auto &tap : taps)
        ui::setCtrlVal(PANELMAIN, tap.source, tap.t);
    const struct {
        int source;
        double value;
        int target;
    } copies[] = {
        {PANELMAIN_NUM_AMPLADJ, -0.5, RAW_TX_AMPLADJ}, {PANELMAIN_NUM_VDDSHD, -1.25, RAW_NUM_TUNE2_8},
        {PANELMAIN_NUM_XADJ, 3.5, RAW_TX_XADJ},        {PANELMAIN_NUM_VDDSHC, -0.4, RAW_NUM_TUNE2_6},
        {PANELMAIN_NUM_CLKAMPL, -0.6, RAW_TX_CLKAMPL}, {PANELMAIN_NUM_PHADJ, -2.1, RAW_TX_PHADJ},
        {PANELMAIN_NUM_SKEW, -0.3, RAW_TX_SKEW},       {PANELMAIN_NUM_DLYADJ, -1.9, RAW_TX_DLYADJ},
    };
    for (const auto &copy : copies)
        ui::setCtrlVal(PANELMAIN, copy.source, copy.value);

    tick();

    EXPECT_DOUBLE_EQ(value<double>(RAW, RAW_ADC1), -1.5);
    EXPECT_DOUBLE_EQ(value<double>(RAW, RAW_ADC2), -0.25);
    EXPECT_DOUBLE_EQ(value<double>(RAW, RAW_ADC3), -0.362);
    for (const auto &tap : taps)
        EXPECT_NEAR(value<double>(RAW, tap.target), tap.shown, 1e-9) << "t = " << tap.t;
    for (const auto &copy : copies)
        EXPECT_EQ(value<double>(RAW, copy.target), copy.value);
}

TEST_F(Readback, SwitchesAreShownAsWords)
{
    RawDataShown = 1;
    const struct {
        int source;
        int target;
        const char *whenOne;
        const char *whenZero;
    } words[] = {
        {PANELMAIN_SKEW_P_O, RAW_STRING, "OFF", "ON"},
        {PANELMAIN_RING_INV1, RAW_STRING_2, "ON", "OFF"},
        {PANELMAIN_RING_INV2, RAW_STRING_3, "ON", "OFF"},
        {PANELMAIN_RING_INV3, RAW_STRING_4, "ON", "OFF"},
        {PANELMAIN_RING_INV4, RAW_STRING_5, "ON", "OFF"},
        {PANELMAIN_DLYADJ_POLARITY, RAW_STRING_6, "OPPOSITE", "PARALLEL"},
    };
    for (int state : {1, 0}) {
        for (const auto &word : words)
            ui::setCtrlVal(PANELMAIN, word.source, state);
        tick();
        for (const auto &word : words)
            EXPECT_EQ(value<std::string>(RAW, word.target), state ? word.whenOne : word.whenZero)
                << "control " << word.source;
    }
}

// The clock is bit 24 of the register image, whatever a LED shows, and none
// is told before the register's first load.
TEST_F(Readback, TheClockIsTheRegistersBitAndNoneBeforeTheFirstLoad)
{
    RawDataShown = 1;
    ui::setCtrlVal(PANELMAIN, PANELMAIN_clock0_LED, 1);
    tick();
    EXPECT_EQ(value<std::string>(RAW, RAW_STRING_7), "not loaded yet");
    EXPECT_EQ(outputClock(), std::nullopt);
    for (int clock : {1, 0}) {
        selectOutputClock(clock);
        tick();
        EXPECT_EQ(value<std::string>(RAW, RAW_STRING_7), "CLOCK " + std::to_string(clock));
        EXPECT_EQ(outputClock(), clock);
        EXPECT_EQ((AmpRegImage >> 24) & 1, static_cast<unsigned>(clock));
        EXPECT_EQ(value<int>(PANELMAIN, clock ? PANELMAIN_clock1_LED : PANELMAIN_clock0_LED), 1);
        EXPECT_EQ(value<int>(PANELMAIN, clock ? PANELMAIN_clock0_LED : PANELMAIN_clock1_LED), 0);
    }
}

} // namespace
