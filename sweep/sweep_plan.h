// What a sweep is to do: the control, its values (start, stop and step or a
// number of points, or a list), the dwell per step, the repeat count, the
// direction and what happens after it; and the checks that a plan passes
// before anything starts, each refusal named.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "sweep/swept_control.h"

namespace sweep
{

// Bounds that keep a sweep's plan and results small.
constexpr size_t kMostValues = 10000;
constexpr size_t kMostSteps = 100000;
constexpr int kMostRepeats = 1000;
constexpr double kLongestDwellSeconds = 3600.0;
// A list file is read up to this many bytes; a longer one is refused.
constexpr size_t kLongestListFile = 64 * 1024;

enum class Spacing { Step, Points, List };
enum class Direction { Up, Down, UpDown };
enum class After { Return, Stay }; // back to the value before the sweep, or stay at the last

struct ValuesSpec {
    Spacing spacing = Spacing::Step;
    double start = 0.0;
    double stop = 0.0;
    double step = 0.0;
    int points = 2;
    std::vector<double> list;
};

struct Plan {
    const SweptControl *control = nullptr;
    std::vector<double> values; // in the order given, before direction and count
    double dwellSeconds = 0.0;  // the least time a step holds; at least one fresh read-back either way
    int count = 1;
    Direction direction = Direction::Up;
    After after = After::Return;
};

struct Values {
    std::vector<double> values;
    std::vector<std::string> refusals; // empty when the values may be swept
};

// The values the spec names, checked against the control's range.
Values valuesOf(const ValuesSpec &spec, const SweptControl &control, Range range);

// The refusals of the plan's dwell, count and length; empty when it may run.
std::vector<std::string> planRefusals(const Plan &plan);

// The steps in the order the sweep takes them: the values by direction
// (up then down visits the last value once), all of it count times.
std::vector<double> stepsOf(const Plan &plan);

// Numbers separated by commas, blanks or line ends, read without regard to
// the locale; a word that is no number is refused, naming it and its line.
Values listFromText(std::string_view text);
// The same from a file, read up to kLongestListFile bytes.
Values listFromFile(const std::string &path);

// The value as the refusals and the results show it.
std::string valueText(double value);

} // namespace sweep
