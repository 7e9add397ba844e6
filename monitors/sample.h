// One read-back tick as the monitors keep it.
#pragma once

#include <chrono>

namespace monitors
{

using Clock = std::chrono::system_clock;

struct Sample {
    Clock::time_point time;
    bool boardConnected;   // false: no board, the readings mean nothing
    double dieTemperature; // degrees Celsius
    double dutyCycle1;     // as the main panel shows it
    double dutyCycle2;
};

} // namespace monitors
