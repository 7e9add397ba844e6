#include "src/app/dac_calc.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "src/app/numeric_conversion.h"
#include "src/app/tap_structure.h"
#include "ui/main_uir.h"

namespace daccalc
{
namespace
{

constexpr double kK = 4095.0 / 2.2;
constexpr double kSliderStep = 0.01;
constexpr double kTapStep = 0.00075;

using enum Formula;
using enum Readout;

// One row per slider: channel on a VORX_4270 board, then on a VORX_4271 board.
constexpr std::array<Slider, 15> kSliders{{
    {PANELMAIN_NUM_XADJ, EyeCross, {2, 2}, 0, 0, 0, EyeCrossPercent, PANELMAIN_TX_XADJ, kSliderStep},
    {PANELMAIN_NUM_VDDSHD, Peak, {13, 13}, 0, 0, 0, None, 0, kSliderStep},
    {PANELMAIN_NUM_PHADJ, Amplitude, {1, 1}, 0, 0, 0, None, 0, kSliderStep},
    {PANELMAIN_NUM_VTH, Threshold, {8, 8}, 0, 0, 0, None, 0, kSliderStep},
    {PANELMAIN_NUM_AMPLADJ, Amplitude, {3, kNoDac}, 0, 0, 0, None, 0, kSliderStep},
    {PANELMAIN_NUM_VDDSHC, Peak, {12, 12}, 0, 0, 0, None, 0, kSliderStep},
    {PANELMAIN_NUM_CLKAMPL,
     Amplitude,
     {4, 4},
     0,
     0,
     0,
     ClockAmplitudeMillivolts,
     PANELMAIN_TX_CLKAMPL,
     kSliderStep},
    {PANELMAIN_NUM_TUNE1, Tap, {9, 3}, 1, 0, 0, None, 0, kTapStep},
    {PANELMAIN_NUM_TUNE2, Tap, {10, 9}, 2, 0, 0, None, 0, kTapStep},
    {PANELMAIN_NUM_TUNE3, Tap, {11, 10}, 3, 0, 0, None, 0, kTapStep},
    {PANELMAIN_NUM_TUNE4, Tap, {kNoDac, 11}, 4, 0, 0, None, 0, kTapStep},
    {PANELMAIN_NUM_DLYADJ,
     Delay,
     {5, 5},
     0,
     PANELMAIN_NUM_DLYADJ_2,
     PANELMAIN_DLYADJ_POLARITY,
     None,
     0,
     kSliderStep},
    {PANELMAIN_NUM_DLYADJ_2,
     Delay,
     {5, 5},
     0,
     PANELMAIN_NUM_DLYADJ,
     PANELMAIN_DLYADJ_POLARITY,
     None,
     0,
     kSliderStep},
    {PANELMAIN_NUM_SKEW, Delay, {0, 0}, 0, PANELMAIN_NUM_SKEW_2, PANELMAIN_SKEW_P_O, None, 0, kSliderStep},
    {PANELMAIN_NUM_SKEW_2, Delay, {0, 0}, 0, PANELMAIN_NUM_SKEW, PANELMAIN_SKEW_P_O, None, 0, kSliderStep},
}};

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
    for (const Slider &slider : kSliders)
        if (slider.control == control)
            return &slider;
    return nullptr;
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
