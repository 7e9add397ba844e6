// The die temperature the program reads from ADC channel 3 and the input
// voltage that makes it read so: T = 12.5 * volts + 27.475.
#pragma once

namespace board_window
{

constexpr int kTemperatureChannel = 3;
constexpr double kDegreesPerVolt = 12.5;
constexpr double kDegreesAtZeroVolts = 27.475;

// The ADC converts 0 V to 4.09575 V, so the board can present only this span
// (rounded inwards to what a two-decimal field holds).
constexpr double kLowestTemperature = 27.48;
constexpr double kHighestTemperature = 78.67;

constexpr double adcVoltsForTemperature(double degrees)
{
    return (degrees - kDegreesAtZeroVolts) / kDegreesPerVolt;
}

constexpr double temperatureForAdcVolts(double volts)
{
    return kDegreesPerVolt * volts + kDegreesAtZeroVolts;
}

} // namespace board_window
