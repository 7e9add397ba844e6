#include "src/app/dac_settings.h"

#include "src/app/control_register.h"
#include "src/app/dac_calc.h"
#include "src/app/fine_adjust.h"
#include "src/app/panel_values.h"
#include "src/app/state.h"
#include "src/app/tap_panel.h"
#include "src/lowlevel.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace
{

// Readout text, mirror slider, then the DAC channel. The polarity of a
// mirror is read on the panel the event came from.
void loadDac(int panel, const daccalc::Slider &slider, double v)
{
    if (slider.readout != daccalc::Readout::None)
        ui::setCtrlVal(PANELMAIN, slider.readoutControl, daccalc::readoutText(slider.readout, v));
    if (slider.mirror != 0) {
        int polarity = 0;
        ui::getCtrlVal(panel, slider.polarity, &polarity);
        ui::setCtrlVal(PANELMAIN, slider.mirror, daccalc::mirrorValue(v, polarity));
    }
    const daccalc::DacLoad load = daccalc::dacLoad(slider, v, ChipVariant);
    if (load.channel != daccalc::kNoDac)
        dac_write(load.channel, load.code, 0);
}

void applySlider(int panel, int control)
{
    const daccalc::Slider *slider = daccalc::findSlider(control);
    if (slider == nullptr)
        return;
    double v = doubleValueOf(PANELMAIN, control);
    if (slider->tap != 0) {
        applyTapStructure();
        // Tap 2 may have been lowered or brought to its new maximum.
        v = doubleValueOf(PANELMAIN, control);
    }
    loadDac(panel, *slider, v);
    if (slider->tap != 0)
        showTapIndicators();
    assignMainTapCells();
    CB_AmpReg(PANEL3WIRE, PANEL3WIRE_CH7_DIG, ui::EVENT_COMMIT, nullptr, 0, 0);
}

void stepByWheel(int panel, int control, int action)
{
    const daccalc::Slider *slider = daccalc::findSlider(control);
    if (slider == nullptr)
        return;
    if (action == ui::MOUSE_WHEEL_SCROLL_UP || action == ui::MOUSE_WHEEL_SCROLL_DOWN) {
        double v = 0.0;
        ui::getCtrlVal(panel, control, &v);
        const double step = action == ui::MOUSE_WHEEL_SCROLL_UP ? slider->step : -slider->step;
        ui::setCtrlVal(panel, control, v + step);
    }
    CB_DAC(panel, control, ui::EVENT_COMMIT, nullptr, 0, 0);
}

} // namespace

int CB_DAC(int panel, int control, int event, void * /*callbackData*/, int eventData1, int /*eventData2*/)
{
    switch (event) {
    case ui::EVENT_COMMIT:
    case ui::EVENT_VAL_CHANGED:
        applySlider(panel, control);
        break;
    case ui::EVENT_LEFT_DOUBLE_CLICK:
        openFinePanel(panel, control);
        break;
    case ui::EVENT_MOUSE_WHEEL_SCROLL:
        stepByWheel(panel, control, eventData1);
        break;
    default:
        break;
    }
    return 0;
}
