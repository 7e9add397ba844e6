#include "src/app/dac_calc.h"

#include <cmath>
#include <cstdio>

#include "src/app/numeric_conversion.h"
#include "src/app/tap_structure.h"

namespace daccalc
{
namespace
{

constexpr double kK = 4095.0 / 2.2;

using enum Formula;
using enum Readout;

// Eighths taken off a tap value before its analogue remainder is coded: a
// tap's full eighths while they fit in its digital cells, else none.
int codedEighths(int tap, int f)
{
    return (f >= 1 && f <= tapstruct::digitalCellsOfTap(tap)) ? f : 0;
}

std::string formatted(const char *format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

const Slider *findSlider(int control)
{
    return sliders::find(control);
}

double rawCode(const Slider &slider, double v)
{
    switch (slider.formula) {
    case EyeCross:
        return 4095.0 - 511.875 * (v + 4.0);
    case Peak:
        return 4095.0 - 2730.0 * (v + 1.5);
    case Threshold:
        return 4095.0 - 975.0 * (v + 4.2);
    case Amplitude:
        return 4095.0 - kK * (v + 2.2);
    case Tap:
        return 4095.0 - 32760.0 * (v - codedEighths(slider.tap, tapstruct::eighths(v)) / 8.0);
    case Delay:
        return kK * (v + 2.2);
    }
    return 0.0;
}

DacLoad dacLoad(const Slider &slider, double v, int chipVariant)
{
    const int channel = slider.channel[chipVariant == 1 ? 1 : 0];
    return {channel, numeric::toDacCode(rawCode(slider, v))};
}

double mirrorValue(double v, int polarity)
{
    return polarity != 0 ? v : std::fabs(v) - 2.0;
}

std::string readoutText(Readout readout, double v)
{
    switch (readout) {
    case EyeCrossPercent:
        return formatted("%.3f %%  ", 12.5 * (v + 4.0));
    case ClockAmplitudeMillivolts:
        return v < -2.0 ? "OFF    " : formatted("%.0f mV  ", 400.0 * (v + 2.0));
    case None:
        break;
    }
    return {};
}

} // namespace daccalc
