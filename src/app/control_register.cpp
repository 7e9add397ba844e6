#include "src/app/control_register.h"

#include <optional>

#include "src/app/dac_settings.h"
#include "src/app/register_layout.h"
#include "src/app/state.h"
#include "src/lowlevel.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace
{

constexpr int kNoTwin = 0;

// A switch of the main panel: its twin on the register panel and its bit.
struct MainPanelSwitch {
    int control;
    int twin;
    int bit;
};
constexpr MainPanelSwitch kMainPanelSwitches[] = {
    {PANELMAIN_RING_INV4, PANEL3WIRE_RING_INV4, 27},
    {PANELMAIN_RING_INV3, PANEL3WIRE_RING_INV3, 28},
    {PANELMAIN_RING_INV2, PANEL3WIRE_RING_INV2, 29},
    {PANELMAIN_RING_INV1, PANEL3WIRE_RING_INV1, 30},
    {PANELMAIN_CH11_AN, PANEL3WIRE_CH11_AN, 4},
    {PANELMAIN_CH10_AN, PANEL3WIRE_CH10_AN, 5},
    {PANELMAIN_CH9_AN, PANEL3WIRE_CH9_AN, 6},
    {PANELMAIN_CH8_AN, PANEL3WIRE_CH8_AN, 7},
    // The delay polarities land on bits crossed with the register panel's:
    // a pair occupies the bit of the panel it was last changed on.
    {PANELMAIN_DLYADJ_POLARITY, PANEL3WIRE_DLYADJ_POLARITY, 26},
    {PANELMAIN_SKEW_P_O, PANEL3WIRE_RING_TAPTHRESH, 25},
};

// A switch of the register panel: its bit and its twin on the main panel.
struct RegisterSwitch {
    int control;
    int bit;
    int twin;
};
constexpr RegisterSwitch kRegisterSwitches[] = {
    {PANEL3WIRE_PREBUF_D, 0, kNoTwin},
    {PANEL3WIRE_PREBUF_C, 1, kNoTwin},
    {PANEL3WIRE_PREBUF_B, 2, kNoTwin},
    {PANEL3WIRE_PREBUF_A, 3, kNoTwin},
    {PANEL3WIRE_CH11_AN, 4, PANELMAIN_CH11_AN},
    {PANEL3WIRE_CH10_AN, 5, PANELMAIN_CH10_AN},
    {PANEL3WIRE_CH9_AN, 6, PANELMAIN_CH9_AN},
    {PANEL3WIRE_CH8_AN, 7, PANELMAIN_CH8_AN},
    {PANEL3WIRE_CH7_DIG, 8, kNoTwin},
    {PANEL3WIRE_CH6_DIG, 9, kNoTwin},
    {PANEL3WIRE_CH5_DIG, 10, kNoTwin},
    {PANEL3WIRE_CH4_DIG, 11, kNoTwin},
    {PANEL3WIRE_CH3_DIG, 12, kNoTwin},
    {PANEL3WIRE_CH2_DIG, 13, kNoTwin},
    {PANEL3WIRE_CH1_DIG, 14, kNoTwin},
    {PANEL3WIRE_CH7, 16, kNoTwin},
    {PANEL3WIRE_CH6, 17, kNoTwin},
    {PANEL3WIRE_CH5, 18, kNoTwin},
    {PANEL3WIRE_CH4, 19, kNoTwin},
    {PANEL3WIRE_CH3, 20, kNoTwin},
    {PANEL3WIRE_CH2, 21, kNoTwin},
    {PANEL3WIRE_CH1, 22, kNoTwin},
    {PANEL3WIRE_DLYADJ_POLARITY, 25, PANELMAIN_DLYADJ_POLARITY},
    {PANEL3WIRE_RING_TAPTHRESH, 26, PANELMAIN_SKEW_P_O},
    {PANEL3WIRE_RING_INV4, 27, PANELMAIN_RING_INV4},
    {PANEL3WIRE_RING_INV3, 28, PANELMAIN_RING_INV3},
    {PANEL3WIRE_RING_INV2, 29, PANELMAIN_RING_INV2},
    {PANEL3WIRE_RING_INV1, 30, PANELMAIN_RING_INV1},
};

constexpr int kYellow = 0xFFFF00;
constexpr int kBlack = 0x000000;

// The delay display follows its polarity switch.
void reapplyClockDelay()
{
    CB_DAC(PANELMAIN, PANELMAIN_NUM_DLYADJ, ui::EVENT_COMMIT, nullptr, 0, 0);
}

// Shows the selected output clock: its LED lit, its picture button in front
// and usable, the diagram lines of its path yellow.
void showSelectedClock(int clock)
{
    const bool one = clock == 1;
    ui::setCtrlVal(PANELMAIN, one ? PANELMAIN_clock0_LED : PANELMAIN_clock1_LED, 0);
    ui::setCtrlVal(PANELMAIN, one ? PANELMAIN_clock1_LED : PANELMAIN_clock0_LED, 1);
    ui::setCtrlVal(PANEL3WIRE, PANEL3WIRE_OUT_CLK_SEL, clock);
    ui::setCtrlAttribute(PANELMAIN, PANELMAIN_CLOCK0, ui::ATTR_DIMMED, one ? 1 : 0);
    ui::setCtrlAttribute(PANELMAIN, PANELMAIN_CLOCK1, ui::ATTR_DIMMED, one ? 0 : 1);
    ui::setCtrlAttribute(PANELMAIN, PANELMAIN_CLOCK0, ui::ATTR_ZPLANE_POSITION, one ? 1 : 0);
    ui::setCtrlAttribute(PANELMAIN, PANELMAIN_CLOCK1, ui::ATTR_ZPLANE_POSITION, one ? 0 : 1);
    ui::setCtrlAttribute(PANELMAIN, PANELMAIN_SPLITTER_16, ui::ATTR_LINE_COLOR, one ? kBlack : kYellow);
    ui::setCtrlAttribute(PANELMAIN, PANELMAIN_SPLITTER_18, ui::ATTR_LINE_COLOR, one ? kYellow : kBlack);
    ui::setCtrlAttribute(PANELMAIN, PANELMAIN_SPLITTER_19, ui::ATTR_LINE_COLOR, one ? kYellow : kBlack);
}

// A main-panel commit: sets the twin and returns the bit it takes (with the
// value to write, which the clock buttons decide themselves).
std::optional<int> takeMainPanelSwitch(int control, int &v)
{
    if (control == PANELMAIN_CLOCK1 || control == PANELMAIN_CLOCK0) {
        // The button in front selects the other clock.
        v = control == PANELMAIN_CLOCK0 ? 1 : 0;
        showSelectedClock(v);
        return reglayout::kOutputClockBit;
    }
    for (const MainPanelSwitch &sw : kMainPanelSwitches) {
        if (sw.control != control)
            continue;
        if (control == PANELMAIN_DLYADJ_POLARITY)
            reapplyClockDelay();
        ui::setCtrlVal(PANEL3WIRE, sw.twin, v);
        return sw.bit;
    }
    return std::nullopt;
}

// A register-panel commit: sets the twin and returns the bit it takes.
std::optional<int> takeRegisterSwitch(int control, int v)
{
    if (control == PANEL3WIRE_OUT_CLK_SEL) {
        if (v == 0 || v == 1)
            CB_AmpReg(PANELMAIN, v == 0 ? PANELMAIN_CLOCK1 : PANELMAIN_CLOCK0, ui::EVENT_COMMIT, nullptr, 0,
                      0);
        return std::nullopt;
    }
    for (const RegisterSwitch &sw : kRegisterSwitches) {
        if (sw.control != control)
            continue;
        if (sw.twin != kNoTwin)
            ui::setCtrlVal(PANELMAIN, sw.twin, v);
        if (control == PANEL3WIRE_DLYADJ_POLARITY)
            reapplyClockDelay();
        return sw.bit;
    }
    return std::nullopt;
}

void loadRegisterWithBit(int bit, bool on)
{
    AmpRegImage = reglayout::withBit(AmpRegImage, bit, on) & ~reglayout::kUnusedBits;
    bit_load_ampreg(AmpRegImage);
}

} // namespace

int CB_AmpReg(int panel, int control, int event, void * /*callbackData*/, int /*eventData1*/,
              int /*eventData2*/)
{
    if (event != ui::EVENT_COMMIT)
        return 0;
    int v = 0;
    ui::getCtrlVal(panel, control, &v);
    std::optional<int> bit;
    if (panel == PANELMAIN)
        bit = takeMainPanelSwitch(control, v);
    else if (panel == PANEL3WIRE)
        bit = takeRegisterSwitch(control, v);
    if (bit)
        loadRegisterWithBit(*bit, v != 0);
    return 0;
}

void adoptMainPanelSwitches()
{
    for (const MainPanelSwitch &sw : kMainPanelSwitches) {
        int v = 0;
        ui::getCtrlVal(PANELMAIN, sw.control, &v);
        ui::setCtrlVal(PANEL3WIRE, sw.twin, v);
        AmpRegImage = reglayout::withBit(AmpRegImage, sw.bit, v != 0);
    }
}
