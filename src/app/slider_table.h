// The main-panel sliders that drive the board's DACs, one row per slider with
// every fact about it: the DAC channel and code formula, the readout and the
// mirror slider that follow it, its step, its line in the settings file, its
// place in the replay to a board and in a reset, its copy on the raw-data
// panel, the words of its tooltip and its remote command's header.
#pragma once

#include <array>

#include "ui/main_uir.h"
#include "ui/panels/slider_steps.h"

namespace sliders
{

constexpr int kNoDac = -1;      // the slider loads no DAC channel
constexpr int kNotInOrder = -1; // the slider takes no place in an order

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

// How the raw-data panel shows the slider.
enum class RawCopy { NotShown, Value, TapRemainder };

struct Slider {
    int control;
    Formula formula;
    int channel[2];   // DAC channel per ChipVariant (VORX_4270, VORX_4271)
    int tap = 0;      // 1..4 for the pre-emphasis tap sliders, 0 otherwise
    int mirror = 0;   // the slider that mirrors this one, 0 when none
    int polarity = 0; // the switch that decides the mirror
    Readout readout = Readout::None;
    int readoutControl = 0;            // the text field of the readout
    double step;                       // the slider's increment
    const char *settingsKey = nullptr; // nullptr: not in the settings file
    int settingsLine = kNotInOrder;    // its line there, 0 first
    int restoredWith = 0;              // a slider restored to the same value, 0 when none
    int replayPosition = kNotInOrder;  // in the replay of the panel to a board
    int resetPosition = kNotInOrder;   // in a reset of the panel (the side taps before Tap 2)
    RawCopy rawCopy = RawCopy::NotShown;
    int rawControl = 0;         // its copy on the raw-data panel
    const char *unit = "";      // the tooltip's unit line, "" when none
    const char *rangeText = ""; // the tooltip's range in words, "" for the slider's limits
    const char *remoteHeader;
};

constexpr const char *kTapUnit = "Unit: the full output amplitude (0.125 is one eighth)";

constexpr std::array<Slider, 15> kSliders = [] {
    using enum Formula;
    using enum Readout;
    using enum RawCopy;
    return std::array<Slider, 15>{{
        {.control = PANELMAIN_NUM_XADJ,
         .formula = EyeCross,
         .channel = {2, 2},
         .readout = EyeCrossPercent,
         .readoutControl = PANELMAIN_TX_XADJ,
         .step = ui::kSliderStep,
         .settingsKey = "XADJ",
         .settingsLine = 14,
         .replayPosition = 4,
         .resetPosition = 4,
         .rawCopy = Value,
         .rawControl = RAW_TX_XADJ,
         .unit = "Eye crossing in % = 12.5 x (value + 4), shown under the slider",
         .remoteHeader = "DATA:CROSs"},
        {.control = PANELMAIN_NUM_VDDSHD,
         .formula = Peak,
         .channel = {13, 13},
         .step = ui::kSliderStep,
         .settingsKey = "VDDSHD",
         .settingsLine = 19,
         .replayPosition = 0,
         .resetPosition = 0,
         .rawCopy = Value,
         .rawControl = RAW_NUM_TUNE2_8,
         .remoteHeader = "DATA:PEAK"},
        {.control = PANELMAIN_NUM_PHADJ,
         .formula = Amplitude,
         .channel = {1, 1},
         .step = ui::kSliderStep,
         .settingsKey = "PHADJ",
         .settingsLine = 16,
         .replayPosition = 3,
         .resetPosition = 3,
         .rawCopy = Value,
         .rawControl = RAW_TX_PHADJ,
         .remoteHeader = "CLOCk:MULTiplier"},
        {.control = PANELMAIN_NUM_VTH,
         .formula = Threshold,
         .channel = {8, 8},
         .step = ui::kSliderStep,
         .settingsKey = "VTH",
         .settingsLine = 15,
         .replayPosition = 5,
         .resetPosition = 5,
         .remoteHeader = "DATA:VTH"},
        {.control = PANELMAIN_NUM_AMPLADJ,
         .formula = Amplitude,
         .channel = {3, kNoDac},
         .step = ui::kSliderStep,
         .settingsKey = "AMPLADJ",
         .settingsLine = 13,
         .replayPosition = 6,
         .resetPosition = 6,
         .rawCopy = Value,
         .rawControl = RAW_TX_AMPLADJ,
         .remoteHeader = "ANALog:AMPLitude"},
        {.control = PANELMAIN_NUM_VDDSHC,
         .formula = Peak,
         .channel = {12, 12},
         .step = ui::kSliderStep,
         .settingsKey = "VDDSHC",
         .settingsLine = 18,
         .replayPosition = 1,
         .resetPosition = 1,
         .rawCopy = Value,
         .rawControl = RAW_NUM_TUNE2_6,
         .remoteHeader = "CLOCk:PEAK"},
        {.control = PANELMAIN_NUM_CLKAMPL,
         .formula = Amplitude,
         .channel = {4, 4},
         .readout = ClockAmplitudeMillivolts,
         .readoutControl = PANELMAIN_TX_CLKAMPL,
         .step = ui::kSliderStep,
         .settingsKey = "CLKAMPL",
         .settingsLine = 12,
         .replayPosition = 7,
         .resetPosition = 7,
         .rawCopy = Value,
         .rawControl = RAW_TX_CLKAMPL,
         .unit = "Clock amplitude in mV = 400 x (value + 2), shown beside the slider",
         .remoteHeader = "CLOCk:AMPLitude"},
        {.control = PANELMAIN_NUM_TUNE1,
         .formula = Tap,
         .channel = {9, 3},
         .tap = 1,
         .step = ui::kTapStep,
         .settingsKey = "TUNE1",
         .settingsLine = 10,
         .replayPosition = 9,
         .resetPosition = 11,
         .rawCopy = TapRemainder,
         .rawControl = RAW_NUM_TUNE1,
         .unit = kTapUnit,
         .remoteHeader = "TAP1"},
        {.control = PANELMAIN_NUM_TUNE2,
         .formula = Tap,
         .channel = {10, 9},
         .tap = 2,
         .step = ui::kTapStep,
         .settingsKey = "TUNE2",
         .settingsLine = 9,
         .replayPosition = 10,
         .resetPosition = 12,
         .rawCopy = TapRemainder,
         .rawControl = RAW_NUM_TUNE2,
         .unit = kTapUnit,
         .rangeText = "0 to what Tap 1, Tap 3 and Tap 4 leave (at most 1)",
         .remoteHeader = "TAP2"},
        {.control = PANELMAIN_NUM_TUNE3,
         .formula = Tap,
         .channel = {11, 10},
         .tap = 3,
         .step = ui::kTapStep,
         .settingsKey = "TUNE3",
         .settingsLine = 8,
         .replayPosition = 11,
         .resetPosition = 10,
         .rawCopy = TapRemainder,
         .rawControl = RAW_NUM_TUNE3,
         .unit = kTapUnit,
         .remoteHeader = "TAP3"},
        {.control = PANELMAIN_NUM_TUNE4,
         .formula = Tap,
         .channel = {kNoDac, 11},
         .tap = 4,
         .step = ui::kTapStep,
         .settingsKey = "TUNE4",
         .settingsLine = 7,
         .replayPosition = 12,
         .resetPosition = 9,
         .rawCopy = TapRemainder,
         .rawControl = RAW_NUM_TUNE4,
         .unit = kTapUnit,
         .remoteHeader = "TAP4"},
        {.control = PANELMAIN_NUM_DLYADJ,
         .formula = Delay,
         .channel = {5, 5},
         .mirror = PANELMAIN_NUM_DLYADJ_2,
         .polarity = PANELMAIN_DLYADJ_POLARITY,
         .step = ui::kSliderStep,
         .settingsKey = "DLYADJ",
         .settingsLine = 11,
         .restoredWith = PANELMAIN_NUM_DLYADJ_2,
         .replayPosition = 8,
         .resetPosition = 8,
         .rawCopy = Value,
         .rawControl = RAW_TX_DLYADJ,
         .remoteHeader = "DELay:CLOCk"},
        {.control = PANELMAIN_NUM_DLYADJ_2,
         .formula = Delay,
         .channel = {5, 5},
         .mirror = PANELMAIN_NUM_DLYADJ,
         .polarity = PANELMAIN_DLYADJ_POLARITY,
         .step = ui::kSliderStep,
         .remoteHeader = "DELay:DATA"},
        {.control = PANELMAIN_NUM_SKEW,
         .formula = Delay,
         .channel = {0, 0},
         .mirror = PANELMAIN_NUM_SKEW_2,
         .polarity = PANELMAIN_SKEW_P_O,
         .step = ui::kSliderStep,
         .settingsKey = "SKEW",
         .settingsLine = 17,
         .replayPosition = 2,
         .resetPosition = 2,
         .rawCopy = Value,
         .rawControl = RAW_TX_SKEW,
         .remoteHeader = "SKEW:DATA"},
        {.control = PANELMAIN_NUM_SKEW_2,
         .formula = Delay,
         .channel = {0, 0},
         .mirror = PANELMAIN_NUM_SKEW,
         .polarity = PANELMAIN_SKEW_P_O,
         .step = ui::kSliderStep,
         .remoteHeader = "SKEW:CLOCk"},
    }};
}();

constexpr int kSliderCount = static_cast<int>(kSliders.size());

// The sliders that take a place in an order, in that order.
struct Order {
    std::array<int, kSliderCount> controls{};
    int count = 0;
};
constexpr Order orderOf(int Slider::*position)
{
    Order order;
    for (int place = 0; place < kSliderCount; ++place)
        for (const Slider &slider : kSliders)
            if (slider.*position == place)
                order.controls[order.count++] = slider.control;
    return order;
}

// The places of an order are 0, 1, ..., each taken by one slider.
constexpr bool placesUnique(int Slider::*position)
{
    int placed = 0;
    for (const Slider &slider : kSliders)
        placed += slider.*position != kNotInOrder ? 1 : 0;
    for (int place = 0; place < placed; ++place) {
        int holders = 0;
        for (const Slider &slider : kSliders)
            holders += slider.*position == place ? 1 : 0;
        if (holders != 1)
            return false;
    }
    return true;
}
static_assert(placesUnique(&Slider::replayPosition));
static_assert(placesUnique(&Slider::resetPosition));

constexpr Order kReplayOrder = orderOf(&Slider::replayPosition);
constexpr Order kResetOrder = orderOf(&Slider::resetPosition);

// The row of a main-panel slider; nullptr for any other control.
constexpr const Slider *find(int control)
{
    for (const Slider &slider : kSliders)
        if (slider.control == control)
            return &slider;
    return nullptr;
}

} // namespace sliders
