// The statistics of a reading over a span, computed directly over the
// samples in it: what the monitors' running statistics are checked against.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "monitors/span_statistics.h"

// Gathers the reading's values from samples taken with the board connected and timed from `from`
// to `to`, both ends included, then works out the count, minimum, maximum, mean and deviation from
// that one list.
inline std::optional<monitors::TraceStatistics> directStatistics(const monitors::SampleRing &ring,
                                                                 monitors::Reading reading,
                                                                 monitors::Clock::time_point from,
                                                                 monitors::Clock::time_point to)
{
    std::vector<double> values;
    for (std::size_t i = 0; i < ring.size(); ++i)
        if (ring[i].boardConnected && ring[i].time >= from && ring[i].time <= to)
            values.push_back(monitors::valueOf(ring[i], reading));
    // Without values the mean would divide by zero and the minimum and maximum would dereference
    // an end iterator.
    if (values.empty())
        return std::nullopt;
    double sum = 0.0;
    for (double v : values)
        sum += v;
    const double mean = sum / values.size();
    double squares = 0.0;
    for (double v : values)
        squares += (v - mean) * (v - mean);
    // The squares are divided by the count, not the count less one: values 1 and 3 give mean 2,
    // squares 2 and deviation 1.
    return monitors::TraceStatistics{values.size(), *std::min_element(values.begin(), values.end()),
                                     *std::max_element(values.begin(), values.end()), mean,
                                     std::sqrt(squares / values.size())};
}
