#include "src/app/control_register.h"

#include <optional>

#include "platform/board/register_bits.h"
#include "src/app/output_clock.h"
#include "src/app/panel_values.h"
#include "src/app/register_image.h"
#include "src/app/register_layout.h"
#include "src/app/slider_apply.h"
#include "src/app/state.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace
{

// The delay display follows its polarity switch.
void reapplyClockDelay()
{
    applySlider(PANELMAIN, PANELMAIN_NUM_DLYADJ);
}

// A main-panel switch showing v: sets its twin and returns the bit it
// writes. The clock buttons select the clock themselves.
std::optional<int> takeMainPanelSwitch(int control, int v)
{
    const reglayout::BitSwitches *twin = reglayout::rowOfMainTwin(control);
    if (!twin)
        return std::nullopt;
    if (control == PANELMAIN_DLYADJ_POLARITY)
        reapplyClockDelay();
    ui::setCtrlVal(PANEL3WIRE, twin->registerSwitch, v);
    return reglayout::bitOfMainSwitch(control);
}

// A register-panel switch showing v: sets its twin and returns the bit it
// writes.
std::optional<int> takeRegisterSwitch(int control, int v)
{
    const reglayout::BitSwitches *row = reglayout::bitOfRegisterSwitch(control);
    if (!row || board::kRegisterBits[row->bit].writesNothing)
        return std::nullopt;
    if (row->mainTwin != reglayout::kNoSwitch)
        ui::setCtrlVal(PANELMAIN, row->mainTwin, v);
    if (control == PANEL3WIRE_DLYADJ_POLARITY)
        reapplyClockDelay();
    return row->bit;
}

void commitMainPanelSwitch(int control, int v)
{
    // The button in front selects the other clock.
    if (control == PANELMAIN_CLOCK0 || control == PANELMAIN_CLOCK1)
        selectOutputClock(control == PANELMAIN_CLOCK0 ? 1 : 0);
    else if (const std::optional<int> bit = takeMainPanelSwitch(control, v))
        loadRegisterWithBit(*bit, v != 0);
}

void commitRegisterPanelSwitch(int control, int v)
{
    if (control == PANEL3WIRE_OUT_CLK_SEL) {
        if (v == 0 || v == 1)
            selectOutputClock(v);
    } else if (const std::optional<int> bit = takeRegisterSwitch(control, v)) {
        loadRegisterWithBit(*bit, v != 0);
    }
}

// A main-panel twin as it shows, onto its register-panel switch and into the
// bit the twin writes.
void adoptMainTwin(const reglayout::BitSwitches &row)
{
    const int v = intValueOf(PANELMAIN, row.mainTwin);
    ui::setCtrlVal(PANEL3WIRE, row.registerSwitch, v);
    AmpRegImage = reglayout::withBit(AmpRegImage, board::kRegisterBits[row.bit].twinBit, v != 0);
}

} // namespace

int CB_AmpReg(int panel, int control, int event, void * /*callbackData*/, int /*eventData1*/,
              int /*eventData2*/)
{
    if (event == ui::EVENT_COMMIT)
        commitSwitch(panel, control);
    return 0;
}

void commitSwitch(int panel, int control)
{
    int v = 0;
    ui::getCtrlVal(panel, control, &v);
    if (panel == PANELMAIN)
        commitMainPanelSwitch(control, v);
    else if (panel == PANEL3WIRE)
        commitRegisterPanelSwitch(control, v);
}

void adoptMainPanelSwitches()
{
    for (const reglayout::BitSwitches &row : reglayout::kBitSwitches)
        if (row.mainTwin != reglayout::kNoSwitch)
            adoptMainTwin(row);
}

void loadRegisterAsThePanelShows()
{
    for (const reglayout::BitSwitches &row : reglayout::kBitSwitches)
        if (row.mainTwin != reglayout::kNoSwitch &&
            (board::kRegisterBits[row.bit].writers & board::kRestoreThroughLoad))
            adoptMainTwin(row);
    loadRegister();
}
