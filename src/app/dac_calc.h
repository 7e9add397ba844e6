// The main-panel sliders that drive the board's DACs: which channel each one
// loads, how its value becomes a 12-bit code, and the readouts and mirror
// sliders that follow it. Plain calculations, no panel access.
#pragma once

#include <string>

namespace daccalc
{

constexpr int kNoDac = -1; // the slider loads no DAC channel

// How a slider value v becomes a code.
enum class Formula {
    EyeCross,  // 4095 - 511.875 (v + 4)
    Peak,      // 4095 - 2730 (v + 1.5)
    Threshold, // 4095 - 975 (v + 4.2)
    Amplitude, // 4095 - K (v + 2.2), K = 4095 / 2.2
    Tap,       // 4095 - 32760 (v - s/8): the analogue remainder of a tap
    Delay,     // K (v + 2.2), rising with the value
};

// A text field that shows the slider's value in its own unit.
enum class Readout { None, EyeCrossPercent, ClockAmplitudeMillivolts };

struct Slider {
    int control;
    Formula formula;
    int channel[2]; // DAC channel per ChipVariant (VORX_4270, VORX_4271)
    int tap;        // 1..4 for the pre-emphasis tap sliders, 0 otherwise
    int mirror;     // the slider that mirrors this one, 0 when none
    int polarity;   // the switch that decides the mirror
    Readout readout;
    int readoutControl; // the text field of the readout
    double wheelStep;   // the slider's increment
};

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
