// The codes, mirror values and readouts of the main-panel sliders that drive
// the board's DACs (their facts: sliders::kSliders). Plain calculations, no
// panel access.
#pragma once

#include <string>

#include "src/app/slider_table.h"

namespace daccalc
{

using sliders::Formula;
using sliders::kNoDac;
using sliders::Readout;
using sliders::Slider;

// The slider behind a main-panel control; nullptr for any other control.
const Slider *findSlider(int control);

// The code a slider value gives, in double precision and not yet clamped.
double rawCode(const Slider &slider, double v);

struct DacLoad {
    int channel; // kNoDac: nothing is loaded
    int code;    // 0..4095
};
DacLoad dacLoad(const Slider &slider, double v, int chipVariant);

// The value the partner slider of a delay or skew pair shows: v itself when
// the polarity switch is nonzero ("Parallel Delay"), |v| - 2 otherwise.
double mirrorValue(double v, int polarity);

std::string readoutText(Readout readout, double v);

} // namespace daccalc
