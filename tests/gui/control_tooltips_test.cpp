// The tooltips of the main panel's sliders and switches name what the
// control really drives: checked against the channel a move loads and the
// bit a commit sets on the virtual board.
#include <QRegularExpression>
#include <QWidget>

#include "src/app/control_tooltips.h"
#include "tests/gui/board_control_fixture.h"
#include "tests/support/settled_link.h"

namespace
{

class ControlTooltips : public BoardControlTest
{
  protected:
    static QString tooltip(int control) { return ui::testing::controlWidget(PANELMAIN, control)->toolTip(); }
    // The number that follows a phrase of the tooltip; -1 when it is missing.
    static int numberAfter(const QString &text, const QString &phrase)
    {
        const QRegularExpressionMatch match =
            QRegularExpression(QRegularExpression::escape(phrase) + " (\\d+)").match(text);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }
};

constexpr int kSliders[] = {
    PANELMAIN_NUM_XADJ,    PANELMAIN_NUM_VDDSHD, PANELMAIN_NUM_PHADJ,   PANELMAIN_NUM_VTH,
    PANELMAIN_NUM_AMPLADJ, PANELMAIN_NUM_VDDSHC, PANELMAIN_NUM_CLKAMPL, PANELMAIN_NUM_TUNE1,
    PANELMAIN_NUM_TUNE2,   PANELMAIN_NUM_TUNE3,  PANELMAIN_NUM_DLYADJ,  PANELMAIN_NUM_DLYADJ_2,
    PANELMAIN_NUM_SKEW,    PANELMAIN_NUM_SKEW_2,
};

TEST_F(ControlTooltips, EachSliderNamesTheChannelItLoadsItsRangeAndStep)
{
    for (const int variant : {0, 1}) {
        ChipVariant = variant;
        showControlTooltips();
        for (const int control : kSliders) {
            const QString tip = tooltip(control);
            const int channel = numberAfter(tip, "board channel");
            settledBoard().clearHistory();
            double minimum = 0.0;
            ui::getCtrlAttribute(PANELMAIN, control, ui::ATTR_MIN_VALUE, &minimum);
            applySlider(control, minimum + 0.1);
            if (control == PANELMAIN_NUM_AMPLADJ && variant == 1) {
                EXPECT_TRUE(tip.startsWith("Drives no DAC on a VORX_4271 board")) << tip.toStdString();
                EXPECT_EQ(channelLoads(), 0u);
                continue;
            }
            ASSERT_GE(channel, 0) << control << ": " << tip.toStdString();
            EXPECT_NE(loadedCode(channel), -1) << control << ": " << tip.toStdString();
            EXPECT_EQ(numberAfter(tip, "Drives DAC"), channel / 8) << tip.toStdString();
            EXPECT_EQ(numberAfter(tip, ", channel"), channel % 8) << tip.toStdString();
            EXPECT_TRUE(tip.contains("Range ")) << tip.toStdString();
            EXPECT_TRUE(tip.contains(control >= PANELMAIN_NUM_TUNE4 && control <= PANELMAIN_NUM_TUNE1
                                         ? "step 0.00075"
                                         : "step 0.01"))
                << tip.toStdString();
        }
    }
}

TEST_F(ControlTooltips, TapSlidersKeepTheirZoomHintOnTheFirstLine)
{
    showControlTooltips();
    for (const int tap :
         {PANELMAIN_NUM_TUNE1, PANELMAIN_NUM_TUNE2, PANELMAIN_NUM_TUNE3, PANELMAIN_NUM_TUNE4}) {
        const QStringList lines = tooltip(tap).split('\n');
        ASSERT_GE(lines.size(), 3) << tap;
        EXPECT_EQ(lines[0], "Double left-click to zoom in control");
        EXPECT_TRUE(lines.last().startsWith("Unit: the full output amplitude")) << tap;
    }
    EXPECT_TRUE(tooltip(PANELMAIN_NUM_TUNE4)
                    .startsWith("Double left-click to zoom in control\nDrives no DAC on a VORX_4270 board"));
    EXPECT_EQ(tooltip(PANELMAIN_NUM_TUNE1).split('\n')[2], "Range 0 to 0.375, step 0.00075");
    EXPECT_EQ(tooltip(PANELMAIN_NUM_VDDSHD), "Drives DAC 1, channel 5 (board channel 13)\n"
                                             "Range -1.50 to 0.00, step 0.01");
}

TEST_F(ControlTooltips, EachSwitchNamesTheBitItSets)
{
    showControlTooltips();
    const int switches[] = {PANELMAIN_RING_INV1, PANELMAIN_RING_INV2, PANELMAIN_RING_INV3,
                            PANELMAIN_RING_INV4, PANELMAIN_CH8_AN,    PANELMAIN_CH9_AN,
                            PANELMAIN_CH10_AN,   PANELMAIN_CH11_AN,   PANELMAIN_DLYADJ_POLARITY,
                            PANELMAIN_SKEW_P_O,  PANELMAIN_CLOCK0,    PANELMAIN_CLOCK1};
    for (const int control : switches) {
        const QString tip = tooltip(control);
        const int n = numberAfter(tip, "Sets register bit");
        ASSERT_GE(n, 0) << control << ": " << tip.toStdString();
        for (const int value : {1, 0}) {
            commitSwitch(PANELMAIN, control, value);
            // Each clock button selects the other clock, whatever its value.
            const bool expected = control == PANELMAIN_CLOCK0   ? true
                                  : control == PANELMAIN_CLOCK1 ? false
                                                                : value;
            EXPECT_EQ(bit(chipRegister(), n), expected) << tip.toStdString();
        }
    }
}

// The delay polarities cross between the panels: the tooltip of each
// main-panel polarity switch names the bit it sets as the register panel's
// caption at that bit's place does.
TEST_F(ControlTooltips, ThePolaritySwitchesNameTheirBitsAsTheRegisterPanelCaptionsThem)
{
    showControlTooltips();
    const struct {
        int control;
        int captioned; // the register-panel switch beside the caption of the bit it sets
    } cases[] = {{PANELMAIN_SKEW_P_O, PANEL3WIRE_RING_TAPTHRESH},
                 {PANELMAIN_DLYADJ_POLARITY, PANEL3WIRE_DLYADJ_POLARITY}};
    for (const auto &c : cases) {
        std::string caption;
        ui::getCtrlAttribute(PANEL3WIRE, c.captioned, ui::ATTR_LABEL_TEXT, &caption);
        const QRegularExpressionMatch words = QRegularExpression("^(.*) bit(\\d+)$").match(caption.c_str());
        ASSERT_TRUE(words.hasMatch()) << caption;
        EXPECT_TRUE(tooltip(c.control).startsWith("Sets register bit " + words.captured(2) + ": " +
                                                  words.captured(1).toLower()))
            << tooltip(c.control).toStdString() << " / " << caption;
    }
}

TEST_F(ControlTooltips, IndicatorsAndOtherControlsCarryNone)
{
    showControlTooltips();
    for (const int control :
         {PANELMAIN_NUM_TUNE1_INDICATOR, PANELMAIN_CMDQUIT, PANELMAIN_ADC1, PANELMAIN_TEMP})
        EXPECT_EQ(tooltip(control), "") << control;
}

} // namespace
