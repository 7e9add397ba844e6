#include "src/app/slider_apply.h"

#include "src/app/dac_calc.h"
#include "src/app/panel_values.h"
#include "src/app/register_image.h"
#include "src/app/register_layout.h"
#include "src/app/state.h"
#include "src/app/tap_panel.h"
#include "src/lowlevel.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace
{

// Readout text, mirror slider, then the DAC channel.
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

// The load that ends every apply takes the last digital cell's switch, which
// the tap structure leaves to it, into its bit.
void loadRegisterWithLastCell()
{
    const int bit = reglayout::kCells.back().digitalBit;
    loadRegisterWithBit(bit, intValueOf(PANEL3WIRE, reglayout::switchOf(bit)) != 0);
}

} // namespace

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
    loadRegisterWithLastCell();
}

void stepSlider(int panel, int control, int steps)
{
    const daccalc::Slider *slider = daccalc::findSlider(control);
    if (slider == nullptr)
        return;
    if (steps != 0) {
        double v = 0.0;
        ui::getCtrlVal(panel, control, &v);
        ui::setCtrlVal(panel, control, v + steps * slider->step);
    }
    applySlider(panel, control);
}
