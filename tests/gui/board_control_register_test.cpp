#include "tests/gui/board_control_fixture.h"
#include "tests/support/settled_link.h"

namespace
{

class ControlRegister : public BoardControlTest
{
};

// One setting on both panels: (main-panel switch, register-panel switch) and
// the bit each panel's commit writes.
const struct {
    int mainControl;
    int registerControl;
    int mainBit;
    int registerBit;
} kTwins[] = {
    {PANELMAIN_RING_INV4, PANEL3WIRE_RING_INV4, 27, 27},
    {PANELMAIN_RING_INV3, PANEL3WIRE_RING_INV3, 28, 28},
    {PANELMAIN_RING_INV2, PANEL3WIRE_RING_INV2, 29, 29},
    {PANELMAIN_RING_INV1, PANEL3WIRE_RING_INV1, 30, 30},
    {PANELMAIN_CH11_AN, PANEL3WIRE_CH11_AN, 4, 4},
    {PANELMAIN_CH10_AN, PANEL3WIRE_CH10_AN, 5, 5},
    {PANELMAIN_CH9_AN, PANEL3WIRE_CH9_AN, 6, 6},
    {PANELMAIN_CH8_AN, PANEL3WIRE_CH8_AN, 7, 7},
    {PANELMAIN_SKEW_P_O, PANEL3WIRE_RING_TAPTHRESH, 25, 26},
    {PANELMAIN_DLYADJ_POLARITY, PANEL3WIRE_DLYADJ_POLARITY, 26, 25},
};

TEST_F(ControlRegister, TwinsFollowEachOtherAndEachPanelWritesItsBit)
{
    for (const auto &t : kTwins) {
        SCOPED_TRACE(testing::Message() << "bits " << t.mainBit << "/" << t.registerBit);
        AmpRegImage = 0;
        settledBoard().clearHistory();
        commitSwitch(PANELMAIN, t.mainControl, 1);
        EXPECT_EQ(switchValue(PANEL3WIRE, t.registerControl), 1);
        EXPECT_EQ(chipRegister(), 1u << t.mainBit);

        AmpRegImage = 0;
        commitSwitch(PANEL3WIRE, t.registerControl, 1);
        EXPECT_EQ(chipRegister(), 1u << t.registerBit);
        commitSwitch(PANEL3WIRE, t.registerControl, 0);
        EXPECT_EQ(switchValue(PANELMAIN, t.mainControl), 0);
        EXPECT_EQ(chipRegister(), 0u);
    }
}

TEST_F(ControlRegister, RegisterOnlySwitchesWriteTheirBits)
{
    const struct {
        int control;
        int bit;
    } kSwitches[] = {
        {PANEL3WIRE_PREBUF_D, 0}, {PANEL3WIRE_PREBUF_A, 3}, {PANEL3WIRE_CH7_DIG, 8},
        {PANEL3WIRE_CH1_DIG, 14}, {PANEL3WIRE_CH7, 16},     {PANEL3WIRE_CH1, 22},
    };
    for (const auto &s : kSwitches) {
        AmpRegImage = 0;
        commitSwitch(PANEL3WIRE, s.control, 1);
        EXPECT_EQ(chipRegister(), 1u << s.bit);
    }
}

TEST_F(ControlRegister, DelayPolaritiesStayCrossedBetweenThePanels)
{
    commitSwitch(PANELMAIN, PANELMAIN_DLYADJ_POLARITY, 1);
    EXPECT_EQ(switchValue(PANEL3WIRE, PANEL3WIRE_DLYADJ_POLARITY), 1);
    EXPECT_EQ(chipRegister(), 1u << 26);

    commitSwitch(PANEL3WIRE, PANEL3WIRE_DLYADJ_POLARITY, 0);
    EXPECT_EQ(switchValue(PANELMAIN, PANELMAIN_DLYADJ_POLARITY), 0);
    EXPECT_EQ(chipRegister(), 1u << 26);
}

TEST_F(ControlRegister, DelayPolarityReappliesTheClockDelay)
{
    applySlider(PANELMAIN_NUM_DLYADJ, -0.5);
    EXPECT_DOUBLE_EQ(value(PANELMAIN, PANELMAIN_NUM_DLYADJ_2), -1.5);

    for (const int panel : {PANELMAIN, PANEL3WIRE}) {
        const int control = panel == PANELMAIN ? PANELMAIN_DLYADJ_POLARITY : PANEL3WIRE_DLYADJ_POLARITY;
        const int polarity = panel == PANELMAIN ? 1 : 0;
        settledBoard().clearHistory();
        commitSwitch(panel, control, polarity);
        EXPECT_DOUBLE_EQ(value(PANELMAIN, PANELMAIN_NUM_DLYADJ_2), polarity ? -0.5 : -1.5);
        EXPECT_EQ(channelLoads(), 1u);
        EXPECT_EQ(loadedCode(5), 3164);
        EXPECT_EQ(registerLoads(), 2u);
    }
}

// The state of the clock table after selecting a clock.
void expectClockSelected(int clock)
{
    const bool one = clock == 1;
    const auto value = [](int panel, int control) {
        int v = -1;
        ui::getCtrlVal(panel, control, &v);
        return v;
    };
    const auto attribute = [](int control, ui::CtrlAttr attr) {
        int v = -1;
        ui::getCtrlAttribute(PANELMAIN, control, attr, &v);
        return v;
    };
    EXPECT_EQ(value(PANELMAIN, PANELMAIN_clock0_LED), one ? 0 : 1);
    EXPECT_EQ(value(PANELMAIN, PANELMAIN_clock1_LED), one ? 1 : 0);
    EXPECT_EQ(value(PANEL3WIRE, PANEL3WIRE_OUT_CLK_SEL), clock);
    EXPECT_EQ(attribute(PANELMAIN_CLOCK0, ui::ATTR_DIMMED), one ? 1 : 0);
    EXPECT_EQ(attribute(PANELMAIN_CLOCK1, ui::ATTR_DIMMED), one ? 0 : 1);
    const int front = one ? PANELMAIN_CLOCK1 : PANELMAIN_CLOCK0;
    const int back = one ? PANELMAIN_CLOCK0 : PANELMAIN_CLOCK1;
    EXPECT_EQ(attribute(front, ui::ATTR_ZPLANE_POSITION), 0);
    EXPECT_GT(attribute(back, ui::ATTR_ZPLANE_POSITION), 0);
    EXPECT_EQ(attribute(PANELMAIN_SPLITTER_16, ui::ATTR_LINE_COLOR), one ? 0x000000 : 0xFFFF00);
    EXPECT_EQ(attribute(PANELMAIN_SPLITTER_18, ui::ATTR_LINE_COLOR), one ? 0xFFFF00 : 0x000000);
    EXPECT_EQ(attribute(PANELMAIN_SPLITTER_19, ui::ATTR_LINE_COLOR), one ? 0xFFFF00 : 0x000000);
    EXPECT_EQ((settledBoard().controlRegister() >> 24) & 1u, static_cast<uint32_t>(clock));
}

TEST_F(ControlRegister, ClockButtonInFrontSelectsTheOtherClock)
{
    for (const int buttonValue : {0, 1}) {
        commitSwitch(PANELMAIN, PANELMAIN_CLOCK0, buttonValue);
        expectClockSelected(1);
        commitSwitch(PANELMAIN, PANELMAIN_CLOCK1, buttonValue);
        expectClockSelected(0);
    }
}

TEST_F(ControlRegister, OutputClockSwitchSelectsThroughTheClockButtons)
{
    for (const int clock : {1, 0}) {
        settledBoard().clearHistory();
        commitSwitch(PANEL3WIRE, PANEL3WIRE_OUT_CLK_SEL, clock);
        expectClockSelected(clock);
        EXPECT_EQ(registerLoads(), 1u);
    }
}

TEST_F(ControlRegister, NotUsedSwitchesChangeNothing)
{
    AmpRegImage = 0x12345678u & ~((1u << 15) | (1u << 23) | (1u << 31));
    const unsigned image = AmpRegImage;
    for (const int control : {PANEL3WIRE_CH1_DIG_4, PANEL3WIRE_NOT_USED, PANEL3WIRE_NOT_USED_2,
                              PANEL3WIRE_QUITPANEL3WIRE, PANEL3WIRE_PREBUF_CTRL})
        CB_AmpReg(PANEL3WIRE, control, ui::EVENT_COMMIT, nullptr, 0, 0);
    CB_AmpReg(PANELMAIN, PANELMAIN_NUM_VTH, ui::EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_EQ(AmpRegImage, image);
    EXPECT_EQ(registerLoads(), 0u);
}

TEST_F(ControlRegister, EveryCommitLoadsOnceAndOnlyCommitsLoad)
{
    commitSwitch(PANELMAIN, PANELMAIN_RING_INV1, 0);
    commitSwitch(PANELMAIN, PANELMAIN_RING_INV1, 0);
    EXPECT_EQ(registerLoads(), 2u);
    ui::setCtrlVal(PANELMAIN, PANELMAIN_RING_INV1, 1);
    CB_AmpReg(PANELMAIN, PANELMAIN_RING_INV1, ui::EVENT_VAL_CHANGED, nullptr, 0, 0);
    EXPECT_EQ(registerLoads(), 2u);
    EXPECT_EQ(AmpRegImage, 0u);
}

TEST_F(ControlRegister, UnusedBitsAreClearInEveryLoad)
{
    AmpRegImage = 0xFFFFFFFFu;
    commitSwitch(PANELMAIN, PANELMAIN_RING_INV1, 1);
    applySlider(PANELMAIN_NUM_VTH, -1.0);
    ASSERT_EQ(registerLoads(), 2u);
    for (const uint32_t word : settledBoard().registerHistory())
        EXPECT_EQ(word & ((1u << 15) | (1u << 23) | (1u << 31)), 0u);
}

} // namespace
