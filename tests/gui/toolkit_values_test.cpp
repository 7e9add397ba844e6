// Values and attributes set from code: no callback, clamping, refused
// non-finite numbers, exact doubles.
#include <QLineEdit>
#include <cmath>
#include <limits>

#include "tests/gui/toolkit_fixture.h"

namespace
{

class ToolkitValuesTest : public ToolkitTest
{
  protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        main = load(uir::PANELMAIN);
        for (int id = 2; id <= PANELMAIN_CHIP_TYPE; ++id)
            ui::setCtrlCallback(main, id, recordEvent);
    }

    double valueOf(int control) const { return numericValue(main, control); }

    int main = 0;
};

TEST_F(ToolkitValuesTest, SettingValuesFromCodeCallsNoCallback)
{
    EXPECT_EQ(ui::setCtrlVal(main, PANELMAIN_NUM_VTH, -1.5), 0);
    EXPECT_EQ(ui::setCtrlVal(main, PANELMAIN_NUM_TUNE2, 0.5), 0);
    EXPECT_EQ(ui::setCtrlVal(main, PANELMAIN_RING_INV1, 1), 0);
    EXPECT_EQ(ui::setCtrlVal(main, PANELMAIN_CHECKBOX_DEBUG, 1), 0);
    EXPECT_EQ(ui::setCtrlVal(main, PANELMAIN_TOGGLEBUTTON, 1), 0);
    EXPECT_EQ(ui::setCtrlVal(main, PANELMAIN_USB_ALIVE, 1), 0);
    EXPECT_EQ(ui::setCtrlVal(main, PANELMAIN_CHIP_TYPE, std::string("VORX_4271")), 0);
    EXPECT_EQ(ui::setCtrlVal(main, PANELMAIN_TX_XADJ, std::string("50.000 %  ")), 0);
    EXPECT_EQ(ui::setCtrlAttribute(main, PANELMAIN_NUM_TUNE2, ui::ATTR_MAX_VALUE, 0.25), 0);
    EXPECT_TRUE(recordedEvents().empty());
}

TEST_F(ToolkitValuesTest, NumericControlsHoldTheExactDoubleTheyWereGiven)
{
    EXPECT_EQ(valueOf(PANELMAIN_NUM_TUNE3), 0.1574468085106383);
    EXPECT_EQ(valueOf(PANELMAIN_NUM_TUNE2), 0.16808510638297872);
    const double unaligned = 0.123456789012345678;
    ui::setCtrlVal(main, PANELMAIN_NUM_TUNE2, unaligned);
    EXPECT_EQ(valueOf(PANELMAIN_NUM_TUNE2), unaligned);
}

TEST_F(ToolkitValuesTest, ValuesOutsideTheRangeAreClamped)
{
    const struct {
        int control;
        double set;
        double expected;
    } cases[] = {
        {PANELMAIN_NUM_VTH, 0.5, 0.0},        {PANELMAIN_NUM_VTH, -2.5, -2.0},
        {PANELMAIN_NUM_TUNE1, 0.4, 0.375},    {PANELMAIN_NUM_TUNE1, -0.1, 0.0},
        {PANELMAIN_NUM_CLKAMPL, -2.1, -1.9},  {PANELMAIN_NUM_XADJ, 4.0, 4.0},
        {PANELMAIN_NUM_XADJ, 4.0000001, 4.0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ui::setCtrlVal(main, c.control, c.set), 0);
        EXPECT_EQ(valueOf(c.control), c.expected) << c.control << " set to " << c.set;
    }
}

TEST_F(ToolkitValuesTest, LoweringTheMaximumBringsTheValueDownAndRaisingTheMinimumBringsItUp)
{
    ui::setCtrlVal(main, PANELMAIN_NUM_TUNE2, 0.8);
    ASSERT_EQ(ui::setCtrlAttribute(main, PANELMAIN_NUM_TUNE2, ui::ATTR_MAX_VALUE, 0.125), 0);
    EXPECT_EQ(valueOf(PANELMAIN_NUM_TUNE2), 0.125);
    ASSERT_EQ(ui::setCtrlAttribute(main, PANELMAIN_NUM_TUNE2, ui::ATTR_MAX_VALUE, 1.0), 0);
    EXPECT_EQ(valueOf(PANELMAIN_NUM_TUNE2), 0.125);

    ui::setCtrlVal(main, PANELMAIN_NUM_VTH, -1.9);
    ASSERT_EQ(ui::setCtrlAttribute(main, PANELMAIN_NUM_VTH, ui::ATTR_MIN_VALUE, -1.2), 0);
    EXPECT_EQ(valueOf(PANELMAIN_NUM_VTH), -1.2);
}

TEST_F(ToolkitValuesTest, ALimitPastTheOtherLimitIsRefused)
{
    EXPECT_LT(ui::setCtrlAttribute(main, PANELMAIN_NUM_VTH, ui::ATTR_MAX_VALUE, -3.0), 0);
    EXPECT_LT(ui::setCtrlAttribute(main, PANELMAIN_NUM_VTH, ui::ATTR_MIN_VALUE, 1.0), 0);
    EXPECT_LT(ui::setCtrlAttribute(main, PANELMAIN_NUM_VTH, ui::ATTR_INCR_VALUE, 0.0), 0);
    double maximum = NAN, minimum = NAN;
    ui::getCtrlAttribute(main, PANELMAIN_NUM_VTH, ui::ATTR_MAX_VALUE, &maximum);
    ui::getCtrlAttribute(main, PANELMAIN_NUM_VTH, ui::ATTR_MIN_VALUE, &minimum);
    EXPECT_EQ(maximum, 0.0);
    EXPECT_EQ(minimum, -2.0);
    EXPECT_EQ(valueOf(PANELMAIN_NUM_VTH), -1.1);
}

TEST_F(ToolkitValuesTest, NonFiniteNumbersAreRefusedAndChangeNothing)
{
    const double refused[] = {std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    for (const double number : refused) {
        EXPECT_LT(ui::setCtrlVal(main, PANELMAIN_NUM_VTH, number), 0);
        EXPECT_LT(ui::setCtrlVal(main, PANELMAIN_ADC1, number), 0);
        EXPECT_LT(ui::setCtrlAttribute(main, PANELMAIN_NUM_VTH, ui::ATTR_MAX_VALUE, number), 0);
        EXPECT_LT(ui::setCtrlAttribute(main, PANELMAIN_NUM_VTH, ui::ATTR_MIN_VALUE, number), 0);
        EXPECT_LT(ui::setCtrlAttribute(main, PANELMAIN_NUM_VTH, ui::ATTR_INCR_VALUE, number), 0);
    }
    EXPECT_EQ(valueOf(PANELMAIN_NUM_VTH), -1.1);
    EXPECT_EQ(valueOf(PANELMAIN_ADC1), 0.0);
    double step = NAN;
    ui::getCtrlAttribute(main, PANELMAIN_NUM_VTH, ui::ATTR_INCR_VALUE, &step);
    EXPECT_EQ(step, 0.01);
}

TEST_F(ToolkitValuesTest, NumericsWithoutLimitsTakeAnyFiniteNumber)
{
    const int raw = load(uir::RAW);
    for (const double number : {1.0e9, -1.0e9, 3.3, -0.0001}) {
        EXPECT_EQ(ui::setCtrlVal(main, PANELMAIN_ADC2, number), 0);
        EXPECT_EQ(valueOf(PANELMAIN_ADC2), number);
        EXPECT_EQ(ui::setCtrlVal(raw, RAW_ADC3, number), 0);
        double read = NAN;
        ui::getCtrlVal(raw, RAW_ADC3, &read);
        EXPECT_EQ(read, number);
    }
}

TEST_F(ToolkitValuesTest, TheDisplayShowsTheValueWithTheControlsDigits)
{
    const auto shown = [this](int control) { return displayedText(main, control); };
    EXPECT_EQ(shown(PANELMAIN_NUM_TUNE1), "0.02142857142857");
    EXPECT_EQ(shown(PANELMAIN_NUM_TUNE3), "0.16");
    ui::setCtrlVal(main, PANELMAIN_ADC1, 49.98765);
    EXPECT_EQ(shown(PANELMAIN_ADC1), "49.988");
}

TEST_F(ToolkitValuesTest, IntegerValuesOfTwoStateControlsAreZeroOrOne)
{
    for (const int control :
         {PANELMAIN_RING_INV2, PANELMAIN_CHECKBOX_DEBUG, PANELMAIN_TOGGLEBUTTON, PANELMAIN_clock0_LED}) {
        int value = -1;
        ui::setCtrlVal(main, control, 1);
        ui::getCtrlVal(main, control, &value);
        EXPECT_EQ(value, 1) << control;
        ui::setCtrlVal(main, control, 0);
        ui::getCtrlVal(main, control, &value);
        EXPECT_EQ(value, 0) << control;
    }
}

TEST_F(ToolkitValuesTest, WrongValueTypesAndUnknownControlsAreRefused)
{
    int number = 0;
    std::string text;
    double real = 0;
    EXPECT_LT(ui::getCtrlVal(main, PANELMAIN_NUM_VTH, &text), 0);
    EXPECT_LT(ui::getCtrlVal(main, PANELMAIN_CHIP_TYPE, &real), 0);
    EXPECT_LT(ui::setCtrlVal(main, PANELMAIN_RING_INV1, std::string("1")), 0);
    EXPECT_LT(ui::getCtrlVal(main, 85, &number), 0);
    EXPECT_LT(ui::getCtrlVal(main, 1, &number), 0);
    EXPECT_LT(ui::setCtrlVal(main + 100, PANELMAIN_RING_INV1, 1), 0);
    EXPECT_LT(ui::setCtrlAttribute(main, PANELMAIN_NUM_VTH, ui::ATTR_LINE_COLOR, 0xFFFF00), 0);
}

TEST_F(ToolkitValuesTest, VisibleAndDimmedReadBackAsSet)
{
    for (const auto attr : {ui::ATTR_VISIBLE, ui::ATTR_DIMMED}) {
        int value = -1;
        ui::setCtrlAttribute(main, PANELMAIN_NUM_AMPLADJ, attr, attr == ui::ATTR_VISIBLE ? 0 : 1);
        ui::getCtrlAttribute(main, PANELMAIN_NUM_AMPLADJ, attr, &value);
        EXPECT_EQ(value, attr == ui::ATTR_VISIBLE ? 0 : 1);
    }
    EXPECT_TRUE(ui::testing::controlWidget(main, PANELMAIN_NUM_AMPLADJ)->isHidden());
    EXPECT_FALSE(ui::testing::controlWidget(main, PANELMAIN_NUM_AMPLADJ)->isEnabled());
}

TEST_F(ToolkitValuesTest, SplittersTakeALineColour)
{
    int colour = -1;
    ASSERT_EQ(ui::setCtrlAttribute(main, PANELMAIN_SPLITTER_16, ui::ATTR_LINE_COLOR, 0xFFFF00), 0);
    ui::getCtrlAttribute(main, PANELMAIN_SPLITTER_16, ui::ATTR_LINE_COLOR, &colour);
    EXPECT_EQ(colour, 0xFFFF00);
    ui::setCtrlAttribute(main, PANELMAIN_SPLITTER_16, ui::ATTR_LINE_COLOR, 0x000000);
    ui::getCtrlAttribute(main, PANELMAIN_SPLITTER_16, ui::ATTR_LINE_COLOR, &colour);
    EXPECT_EQ(colour, 0x000000);
}

TEST_F(ToolkitValuesTest, TheWidthOfASlideIsItsTrackLength)
{
    ASSERT_EQ(ui::setCtrlAttribute(main, PANELMAIN_NUM_TUNE2, ui::ATTR_WIDTH, 60 * 3), 0);
    int width = 0;
    ui::getCtrlAttribute(main, PANELMAIN_NUM_TUNE2, ui::ATTR_WIDTH, &width);
    EXPECT_EQ(width, 180);
    int tap1 = 0;
    ui::getCtrlAttribute(main, PANELMAIN_NUM_TUNE1, ui::ATTR_WIDTH, &tap1);
    EXPECT_EQ(tap1, 180);
    EXPECT_EQ(ui::testing::controlWidget(main, PANELMAIN_NUM_TUNE2)->findChild<QLineEdit *>()->x(),
              ui::testing::controlWidget(main, PANELMAIN_NUM_TUNE1)->findChild<QLineEdit *>()->x());
}

TEST_F(ToolkitValuesTest, PositionAttributesMoveTheControl)
{
    ui::setCtrlAttribute(main, PANELMAIN_CLK_TUNE, ui::ATTR_TOP, 100);
    ui::setCtrlAttribute(main, PANELMAIN_CLK_TUNE, ui::ATTR_LEFT, 200);
    int top = 0, left = 0;
    ui::getCtrlAttribute(main, PANELMAIN_CLK_TUNE, ui::ATTR_TOP, &top);
    ui::getCtrlAttribute(main, PANELMAIN_CLK_TUNE, ui::ATTR_LEFT, &left);
    EXPECT_EQ(top, 100);
    EXPECT_EQ(left, 200);
    EXPECT_EQ(ui::testing::controlWidget(main, PANELMAIN_CLK_TUNE)->pos(), QPoint(200, 100));
}

TEST_F(ToolkitValuesTest, LabelAndConstantNameCanBeRewritten)
{
    ui::setCtrlAttribute(main, PANELMAIN_NUM_VTH, ui::ATTR_LABEL_TEXT, std::string("Threshold"));
    ui::setCtrlAttribute(main, PANELMAIN_NUM_VTH, ui::ATTR_CONSTANT_NAME, std::string("FINE_SLIDER"));
    std::string label, name;
    ui::getCtrlAttribute(main, PANELMAIN_NUM_VTH, ui::ATTR_LABEL_TEXT, &label);
    ui::getCtrlAttribute(main, PANELMAIN_NUM_VTH, ui::ATTR_CONSTANT_NAME, &name);
    EXPECT_EQ(label, "Threshold");
    EXPECT_EQ(name, "FINE_SLIDER");
}

// An ampersand marks the shortcut key and is not part of the label; a
// doubled one stands for one ampersand.
TEST_F(ToolkitValuesTest, AButtonCaptionReadsBackWithoutItsShortcutMarks)
{
    const struct {
        const char *caption;
        const char *label;
    } cases[] = {
        {"&Quit", "Quit"}, {"Save && Quit", "Save & Quit"}, {"&&&Go", "&Go"}, {"Stop&", "Stop"}, {"", ""}};
    for (const auto &c : cases) {
        ui::setCtrlAttribute(main, PANELMAIN_CMDQUIT, ui::ATTR_LABEL_TEXT, std::string(c.caption));
        std::string label;
        ui::getCtrlAttribute(main, PANELMAIN_CMDQUIT, ui::ATTR_LABEL_TEXT, &label);
        EXPECT_EQ(label, c.label) << c.caption;
    }
}

} // namespace
