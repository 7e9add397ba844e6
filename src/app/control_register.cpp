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
    const reglayout::BitSwitches *twin = reglayout::rowOfMainTwin(control);
    if (!twin)
        return std::nullopt;
    if (control == PANELMAIN_DLYADJ_POLARITY)
        reapplyClockDelay();
    ui::setCtrlVal(PANEL3WIRE, twin->registerSwitch, v);
    return reglayout::bitOfMainSwitch(control);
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
    const reglayout::BitSwitches *row = reglayout::bitOfRegisterSwitch(control);
    if (!row || board::kRegisterBits[row->bit].writesNothing)
        return std::nullopt;
    if (row->mainTwin != reglayout::kNoSwitch)
        ui::setCtrlVal(PANELMAIN, row->mainTwin, v);
    if (control == PANEL3WIRE_DLYADJ_POLARITY)
        reapplyClockDelay();
    return row->bit;
}

void loadRegisterWithBit(int bit, bool on)
{
    AmpRegImage = reglayout::withBit(AmpRegImage, bit, on) & ~board::kUnusedBits;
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
    for (const reglayout::BitSwitches &row : reglayout::kBitSwitches) {
        if (row.mainTwin == reglayout::kNoSwitch)
            continue;
        int v = 0;
        ui::getCtrlVal(PANELMAIN, row.mainTwin, &v);
        ui::setCtrlVal(PANEL3WIRE, row.registerSwitch, v);
        AmpRegImage = reglayout::withBit(AmpRegImage, board::kRegisterBits[row.bit].twinBit, v != 0);
    }
}
