#include "tests/gui/board_control_fixture.h"
#include "tests/support/settled_link.h"

namespace
{

class DacSettings : public BoardControlTest
{
};

constexpr int kNone = -1;

struct SliderCase {
    const char *name;
    int control;
    double value;
    int channel4270; // kNone: no DAC load on that board
    int channel4271;
    int code;
};

const SliderCase kSliderCases[] = {
    {"clock multiplier", PANELMAIN_NUM_PHADJ, -1.1, 1, 1, 2047},
    {"skew", PANELMAIN_NUM_SKEW, -2.0, 0, 0, 372},
    {"eye cross", PANELMAIN_NUM_XADJ, -2.0, 2, 2, 3071},
    {"clock amplitude", PANELMAIN_NUM_CLKAMPL, -1.9, 4, 4, 3536},
    {"VTH", PANELMAIN_NUM_VTH, -1.1, 8, 8, 1072},
    {"data peak", PANELMAIN_NUM_VDDSHD, -0.75, 13, 13, 2047},
    {"clock peak", PANELMAIN_NUM_VDDSHC, -0.75, 12, 12, 2047},
    {"analogue amplitude", PANELMAIN_NUM_AMPLADJ, -1.1, 3, kNone, 2047},
    {"clock delay", PANELMAIN_NUM_DLYADJ, -1.1, 5, 5, 2047},
    {"tap 1", PANELMAIN_NUM_TUNE1, 0.1875, 9, 3, 2047},
    {"tap 1 at its top", PANELMAIN_NUM_TUNE1, 0.375, 9, 3, 0},
    {"tap 2", PANELMAIN_NUM_TUNE2, 0.0625, 10, 9, 2047},
    {"tap 3", PANELMAIN_NUM_TUNE3, 0.25, 11, 10, 4095},
    {"tap 4", PANELMAIN_NUM_TUNE4, 0.0625, kNone, 11, 2047},
};

TEST_F(DacSettings, EachSliderLoadsItsChannelThenTheRegister)
{
    for (const int variant : {0, 1}) {
        for (const SliderCase &c : kSliderCases) {
            SCOPED_TRACE(testing::Message() << c.name << " on variant " << variant);
            ChipVariant = variant;
            settledBoard().clearHistory();
            applySlider(c.control, c.value);
            const int channel = variant == 0 ? c.channel4270 : c.channel4271;
            EXPECT_EQ(channelLoads(), channel == kNone ? 0u : 1u);
            if (channel != kNone) {
                EXPECT_EQ(loadedCode(channel), c.code);
            }
            EXPECT_EQ(registerLoads(), 1u);
            EXPECT_EQ(chipRegister(), AmpRegImage);
        }
    }
}

TEST_F(DacSettings, ReadoutsShowTheValueInTheirUnit)
{
    const struct {
        int control;
        double value;
        int readout;
        const char *text;
    } kCases[] = {
        {PANELMAIN_NUM_XADJ, -4.0, PANELMAIN_TX_XADJ, "0.000 %  "},
        {PANELMAIN_NUM_XADJ, 4.0, PANELMAIN_TX_XADJ, "100.000 %  "},
        {PANELMAIN_NUM_CLKAMPL, -1.9, PANELMAIN_TX_CLKAMPL, "40 mV  "},
        {PANELMAIN_NUM_CLKAMPL, -0.4, PANELMAIN_TX_CLKAMPL, "640 mV  "},
    };
    for (const auto &c : kCases) {
        applySlider(c.control, c.value);
        EXPECT_EQ(text(PANELMAIN, c.readout), c.text);
    }
}

TEST_F(DacSettings, DelayAndSkewPairsMirrorUnderTheirPolarity)
{
    const struct {
        const char *name;
        int moved;
        int partner;
        int polarity;
        int polarityValue;
        double value;
        double partnerValue;
        int channel;
        int code;
    } kCases[] = {
        {"opposite clock delay", PANELMAIN_NUM_DLYADJ, PANELMAIN_NUM_DLYADJ_2, PANELMAIN_DLYADJ_POLARITY, 0,
         -0.5, -1.5, 5, 3164},
        {"opposite data delay", PANELMAIN_NUM_DLYADJ_2, PANELMAIN_NUM_DLYADJ, PANELMAIN_DLYADJ_POLARITY, 0,
         -1.5, -0.5, 5, 1302},
        {"parallel data delay", PANELMAIN_NUM_DLYADJ_2, PANELMAIN_NUM_DLYADJ, PANELMAIN_DLYADJ_POLARITY, 1,
         -1.5, -1.5, 5, 1302},
        {"opposite data skew", PANELMAIN_NUM_SKEW, PANELMAIN_NUM_SKEW_2, PANELMAIN_SKEW_P_O, 0, -0.5, -1.5, 0,
         3164},
        {"parallel clock skew", PANELMAIN_NUM_SKEW_2, PANELMAIN_NUM_SKEW, PANELMAIN_SKEW_P_O, 1, -0.7, -0.7,
         0, 2792},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        ui::setCtrlVal(PANELMAIN, c.polarity, c.polarityValue);
        settledBoard().clearHistory();
        applySlider(c.moved, c.value);
        EXPECT_DOUBLE_EQ(value(PANELMAIN, c.partner), c.partnerValue);
        EXPECT_EQ(loadedCode(c.channel), c.code);
    }
}

// Side taps that leave Tap 2 one eighth: Tap 1 = 0.3 (2 cells), Tap 3 = 0.5
// (3 cells), Tap 4 = 0.375 (2 cells).
class TapStructure : public BoardControlTest
{
  protected:
    static void setTaps(double t1, double t2, double t3, double t4)
    {
        ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_TUNE1, t1);
        ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_TUNE2, t2);
        ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_TUNE3, t3);
        ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_TUNE4, t4);
    }

    // Every register-panel switch of the pre-emphasis bits shows its bit.
    static void expectSwitchesShowRegister(uint32_t word)
    {
        const struct {
            int control;
            int bit;
        } kSwitches[] = {
            {PANEL3WIRE_PREBUF_D, 0}, {PANEL3WIRE_PREBUF_C, 1}, {PANEL3WIRE_PREBUF_B, 2},
            {PANEL3WIRE_PREBUF_A, 3}, {PANEL3WIRE_CH7_DIG, 8},  {PANEL3WIRE_CH6_DIG, 9},
            {PANEL3WIRE_CH5_DIG, 10}, {PANEL3WIRE_CH4_DIG, 11}, {PANEL3WIRE_CH3_DIG, 12},
            {PANEL3WIRE_CH2_DIG, 13}, {PANEL3WIRE_CH1_DIG, 14}, {PANEL3WIRE_CH7, 16},
            {PANEL3WIRE_CH6, 17},     {PANEL3WIRE_CH5, 18},     {PANEL3WIRE_CH4, 19},
            {PANEL3WIRE_CH3, 20},     {PANEL3WIRE_CH2, 21},     {PANEL3WIRE_CH1, 22},
        };
        for (const auto &s : kSwitches)
            EXPECT_EQ(switchValue(PANEL3WIRE, s.control), bit(word, s.bit) ? 1 : 0) << "bit " << s.bit;
    }
};

TEST_F(TapStructure, FullSideTapsLeaveTap2OneEighth)
{
    setTaps(0.3, 0.3, 0.5, 0.375);
    applySlider(PANELMAIN_NUM_TUNE1, 0.3);
    for (const int control : {PANELMAIN_NUM_TUNE2, PANELMAIN_NUM_TUNE2_INDICATOR}) {
        EXPECT_DOUBLE_EQ(attribute(PANELMAIN, control, ui::ATTR_MAX_VALUE), 0.125);
        EXPECT_EQ(attribute(PANELMAIN, control, ui::ATTR_WIDTH), 60);
    }
    // Lowered once to 0.175, then held at the new maximum.
    EXPECT_DOUBLE_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE2), 0.125);
    // Every digital cell serves its own tap; pre-buffers C and D for the
    // full analogue eighths of Taps 3 and 4.
    EXPECT_EQ(chipRegister(), 0x00007F03u);
    expectSwitchesShowRegister(chipRegister());
}

TEST_F(TapStructure, Tap2CodeUsesTheValueItWasBroughtTo)
{
    setTaps(0.3, 0.9, 0.5, 0.375);
    applySlider(PANELMAIN_NUM_TUNE2, 0.9);
    EXPECT_DOUBLE_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE2), 0.125);
    EXPECT_EQ(loadedCode(10), 4095);
}

TEST_F(TapStructure, WithoutSideTapsTap2TakesTheFirstRoutedCells)
{
    setTaps(0.0, 0.5, 0.0, 0.0);
    applySlider(PANELMAIN_NUM_TUNE2, 0.5);
    EXPECT_DOUBLE_EQ(attribute(PANELMAIN, PANELMAIN_NUM_TUNE2, ui::ATTR_MAX_VALUE), 1.0);
    EXPECT_EQ(attribute(PANELMAIN, PANELMAIN_NUM_TUNE2, ui::ATTR_WIDTH), 480);
    EXPECT_EQ(chipRegister(), 0x007F7800u); // all cells routed, cells 1-4 on
    expectSwitchesShowRegister(chipRegister());
    EXPECT_EQ(loadedCode(10), 4095);
    EXPECT_DOUBLE_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE1_INDICATOR), 0.0);
    EXPECT_DOUBLE_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE2_INDICATOR), 0.375);
    EXPECT_DOUBLE_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE3_INDICATOR), 0.0);
    EXPECT_DOUBLE_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE4_INDICATOR), 0.125);
}

TEST_F(TapStructure, MixedTapsRouteCellsAndShowTheirShares)
{
    // Tap 1 one cell, Tap 3 two cells, Tap 4 one cell (cell 7): Tap 2 gets
    // cells 2, 5 and 6.
    setTaps(0.2, 0.4, 0.3, 0.125);
    applySlider(PANELMAIN_NUM_TUNE3, 0.3);
    EXPECT_DOUBLE_EQ(attribute(PANELMAIN, PANELMAIN_NUM_TUNE2, ui::ATTR_MAX_VALUE), 0.5);
    EXPECT_EQ(attribute(PANELMAIN, PANELMAIN_NUM_TUNE2_INDICATOR, ui::ATTR_WIDTH), 240);
    const uint32_t routing = (1u << 21) | (1u << 18) | (1u << 17);
    const uint32_t digital = 0x7F00u;
    const uint32_t preBuffers = 1u << 3; // only Tap 1 uses more than half of its analogue eighth
    EXPECT_EQ(chipRegister(), routing | digital | preBuffers);
    expectSwitchesShowRegister(chipRegister());
    EXPECT_NEAR(value(PANELMAIN, PANELMAIN_NUM_TUNE1_INDICATOR), 0.2, 1e-12);
    EXPECT_NEAR(value(PANELMAIN, PANELMAIN_NUM_TUNE2_INDICATOR), 0.375 + 0.025 * 0.4, 1e-12);
}

TEST_F(TapStructure, PreBuffersFollowTheTapsOnlyInAutomaticMode)
{
    setTaps(0.07, 0.0, 0.0, 0.0);
    applySlider(PANELMAIN_NUM_TUNE1, 0.07);
    EXPECT_EQ(switchValue(PANEL3WIRE, PANEL3WIRE_PREBUF_A), 1);
    EXPECT_TRUE(bit(chipRegister(), 3));
    applySlider(PANELMAIN_NUM_TUNE1, 0.06);
    EXPECT_EQ(switchValue(PANEL3WIRE, PANEL3WIRE_PREBUF_A), 0);
    EXPECT_FALSE(bit(chipRegister(), 3));

    ui::setCtrlVal(PANEL3WIRE, PANEL3WIRE_PREBUF_CTRL, 0);
    commitSwitch(PANEL3WIRE, PANEL3WIRE_PREBUF_D, 1);
    applySlider(PANELMAIN_NUM_TUNE1, 0.07);
    EXPECT_EQ(switchValue(PANEL3WIRE, PANEL3WIRE_PREBUF_A), 0);
    EXPECT_EQ(chipRegister() & 0xFu, 0x1u);
}

TEST_F(DacSettings, WheelStepsBySliderIncrementAndAppliesOnce)
{
    const struct {
        int control;
        int action;
        double before;
        double after;
    } kCases[] = {
        {PANELMAIN_NUM_TUNE3, ui::MOUSE_WHEEL_SCROLL_UP, 0.1, 0.10075},
        {PANELMAIN_NUM_TUNE3, ui::MOUSE_WHEEL_SCROLL_DOWN, 0.1, 0.09925},
        {PANELMAIN_NUM_VTH, ui::MOUSE_WHEEL_SCROLL_UP, -1.1, -1.09},
        {PANELMAIN_NUM_VTH, ui::MOUSE_WHEEL_SCROLL_DOWN, -1.1, -1.11},
        {PANELMAIN_NUM_VTH, 0, -1.1, -1.1},
    };
    for (const auto &c : kCases) {
        ui::setCtrlVal(PANELMAIN, c.control, c.before);
        settledBoard().clearHistory();
        CB_DAC(PANELMAIN, c.control, ui::EVENT_MOUSE_WHEEL_SCROLL, nullptr, c.action, 0);
        EXPECT_NEAR(value(PANELMAIN, c.control), c.after, 1e-12) << c.control << " " << c.action;
        EXPECT_EQ(channelLoads(), 1u);
        EXPECT_EQ(registerLoads(), 1u);
    }
}

TEST_F(DacSettings, OtherEventsAndControlsDoNothing)
{
    CB_DAC(PANELMAIN, PANELMAIN_NUM_VTH, ui::EVENT_TIMER_TICK, nullptr, 0, 0);
    CB_DAC(PANELMAIN, PANELMAIN_TOGGLEBUTTON, ui::EVENT_COMMIT, nullptr, 0, 0);
    CB_DAC(PANELMAIN, PANELMAIN_TOGGLEBUTTON, ui::EVENT_MOUSE_WHEEL_SCROLL, nullptr, 2, 0);
    EXPECT_EQ(settledBoard().dacHistory().size(), 0u);
    EXPECT_EQ(registerLoads(), 0u);
    EXPECT_EQ(FinePanel, 0);
}

} // namespace
