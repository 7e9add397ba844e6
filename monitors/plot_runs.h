// What the plot draws of one reading: the samples of the shown span as runs
// of points, a run ending wherever no board was connected or no reading came
// for a while, so that such times show as gaps. A long span is thinned to at
// most two points (the lowest and the highest) per slice of time.
#pragma once

#include <chrono>
#include <vector>

#include "monitors/sample_ring.h"

namespace monitors
{

enum class Reading { DieTemperature, DutyCycle1, DutyCycle2 };

double valueOf(const Sample &sample, Reading reading);

struct PlotPoint {
    double msecsSinceEpoch;
    double value;
    bool operator==(const PlotPoint &) const = default;
};
using PlotRun = std::vector<PlotPoint>;

// Readings come once a second; a longer silence (a board that stopped
// answering, the program held up by a dialog) breaks the line.
constexpr std::chrono::seconds kLongestSilence{5};

// The runs of one reading within [from, to], the span cut into `slices`
// equal slices of time. The history is taken to be in time order, as the
// samples arrive: after the clock was set back, samples of the span that lie
// before the latest older one are left out.
std::vector<PlotRun> plotRuns(const SampleRing &history, Reading reading, Clock::time_point from,
                              Clock::time_point to, int slices);

} // namespace monitors
