/*
 * Puts controls back to their defaults and sends each one through the same apply or commit path as
 * a change by hand. A single reset is recorded after it is done; the reset of everything runs as
 * one compound undo step.
 */
#include "src/app/control_reset.h"

#include "src/app/control_register.h"
#include "src/app/slider_apply.h"
#include "src/app/slider_table.h"
#include "src/app/state.h"
#include "src/app/undo_recording.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace
{

double defaultOf(int panel, int control)
{
    double initial = 0.0;
    ui::getCtrlAttribute(panel, control, ui::ATTR_DFLT_VALUE, &initial);
    return initial;
}

// The control at its default, applied as its own change is.
void putDefault(int panel, int control)
{
    // Sliders go by applySlider as doubles; anything else is taken for an int switch, which
    // commitSwitch acts on only for the main and register panels.
    if (panel == PANELMAIN && sliders::find(control)) {
        ui::setCtrlVal(panel, control, defaultOf(panel, control));
        applySlider(panel, control);
        return;
    }
    ui::setCtrlVal(panel, control, static_cast<int>(defaultOf(panel, control)));
    commitSwitch(panel, control);
}

void putAllDefaults()
{
    for (const int control : {PANELMAIN_RING_INV1, PANELMAIN_RING_INV2, PANELMAIN_RING_INV3,
                              PANELMAIN_RING_INV4, PANELMAIN_DLYADJ_POLARITY, PANELMAIN_SKEW_P_O,
                              PANELMAIN_CH8_AN, PANELMAIN_CH9_AN, PANELMAIN_CH10_AN, PANELMAIN_CH11_AN})
        putDefault(PANELMAIN, control);
    // The mode is read by the taps' applies below.
    putDefault(PANEL3WIRE, PANEL3WIRE_PREBUF_CTRL);
    // The clock is reset by its register-panel switch, since committing either clock button of the
    // main panel would select the other clock.
    putDefault(PANEL3WIRE, PANEL3WIRE_OUT_CLK_SEL);
    for (int i = 0; i < sliders::kResetOrder.count; ++i)
        putDefault(PANELMAIN, sliders::kResetOrder.controls[i]);
}

} // namespace

void resetControl(int panel, int control)
{
    // The control holds its default before the change is recorded, the order the journalled
    // callbacks keep too.
    putDefault(panel, control);
    undo::recordChange(panel, control, undo::Change::Reset);
}

void resetAllToDefaults()
{
    undo::recordCompound("Reset All to Defaults", putAllDefaults);
}
