// What a sweep measured: one row per step the board held and read back, and
// how the rows are written out (the CSV file, FETCh?'s numbers).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "sweep/sweep_plan.h"

namespace sweep
{

// Why a sweep ended.
enum class EndReason {
    Done,   // every step taken
    Stop,   // Stop or ABORt
    Unplug, // the board went away: the step under way has no reading
    Limit,  // a reading crossed a limit
};

// The mean of the read-backs that started after the board held the step;
// every one of them a measurement of a connected board.
struct StepReading {
    double dieTemperature = 0.0; // degrees Celsius
    double dutyCycle1 = 0.0;
    double dutyCycle2 = 0.0;
    int readbacks = 0;
};

struct Row {
    int step;       // 1 first
    double value;   // the control's value as the panel showed it
    double seconds; // from the sweep's start to the board holding the step
    StepReading reading;
};

// What the CSV file's header says about the sweep.
struct SweepIdentity {
    std::string controlName;
    std::string controlLabel;
    std::string unit;
    std::string boardDescription;
    std::string boardSerial;
    std::chrono::system_clock::time_point started;
    std::string settingsFileName; // the settings file written beside it
};

std::string endReasonText(EndReason reason);

// The CSV file: lines of "# " naming the control, its unit, the board and its
// serial number, when it started, why it ended and the settings file; then
// a header row and one row per step.
// A sweep still running (no reason yet) says so.
std::string resultsCsv(const SweepIdentity &identity, const std::vector<Row> &rows,
                       std::optional<EndReason> reason, int stepsPlanned);

// FETCh?: step, value, time, die temperature, duty cycle 1 and 2 of each row,
// all comma-separated.
std::string fetchedNumbers(const std::vector<Row> &rows);

} // namespace sweep
