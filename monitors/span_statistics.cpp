#include "monitors/span_statistics.h"

#include <algorithm>
#include <cmath>

namespace monitors
{

void SpanStatistics::restart()
{
    running_ = {};
    first_ = ring_.firstHeld();
    next_ = first_;
}

double SpanStatistics::value(std::uint64_t number, int reading) const
{
    return valueOf(ring_.numbered(number), static_cast<Reading>(reading));
}

void SpanStatistics::update(Clock::time_point from, Clock::time_point to)
{
    // Samples that left the ring before leaving the span (they came faster
    // than the ring holds a span of them) cannot be taken out: count afresh.
    if (first_ < ring_.firstHeld() || next_ > ring_.pushed())
        restart();
    for (; next_ < ring_.pushed() && ring_.numbered(next_).time <= to; ++next_)
        add(next_);
    for (; first_ < next_ && ring_.numbered(first_).time < from; ++first_)
        remove(first_);
}

void SpanStatistics::add(std::uint64_t number)
{
    if (!ring_.numbered(number).boardConnected)
        return;
    for (int i = 0; i < 3; ++i) {
        Running &r = running_[i];
        const double v = value(number, i);
        if (r.count == 0)
            r.shift = v;
        ++r.count;
        r.sum += v - r.shift;
        r.sumOfSquares += (v - r.shift) * (v - r.shift);
        while (!r.minima.empty() && value(r.minima.back(), i) >= v)
            r.minima.pop_back();
        r.minima.push_back(number);
        while (!r.maxima.empty() && value(r.maxima.back(), i) <= v)
            r.maxima.pop_back();
        r.maxima.push_back(number);
    }
}

void SpanStatistics::remove(std::uint64_t number)
{
    if (!ring_.numbered(number).boardConnected)
        return;
    for (int i = 0; i < 3; ++i) {
        Running &r = running_[i];
        const double v = value(number, i);
        --r.count;
        r.sum -= v - r.shift;
        r.sumOfSquares -= (v - r.shift) * (v - r.shift);
        if (r.count == 0)
            r = Running{};
        if (!r.minima.empty() && r.minima.front() == number)
            r.minima.pop_front();
        if (!r.maxima.empty() && r.maxima.front() == number)
            r.maxima.pop_front();
    }
}

std::optional<TraceStatistics> SpanStatistics::of(Reading reading) const
{
    const int i = static_cast<int>(reading);
    const Running &r = running_[i];
    if (r.count == 0)
        return std::nullopt;
    const double n = static_cast<double>(r.count);
    const double meanOffset = r.sum / n;
    const double variance = std::max(0.0, r.sumOfSquares / n - meanOffset * meanOffset);
    return TraceStatistics{r.count, value(r.minima.front(), i), value(r.maxima.front(), i),
                           r.shift + meanOffset, std::sqrt(variance)};
}

} // namespace monitors
