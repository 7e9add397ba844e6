// Minimum, maximum, mean and standard deviation of each reading over the
// plot's span, kept up to date as samples arrive and leave it: running sums
// with the leaving samples taken out, and the minimum and maximum from
// queues of the candidates left (each sample enters and leaves them once), so
// that a new sample costs the same however long the span. Readings of no
// connected board are left out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "monitors/plot_runs.h"
#include "monitors/sample_ring.h"

namespace monitors
{

struct TraceStatistics {
    std::size_t count;
    double minimum;
    double maximum;
    double mean;
    double deviation; // the population's standard deviation
};

class SpanStatistics
{
  public:
    explicit SpanStatistics(const SampleRing &ring) : ring_(ring) {}

    // Brings the statistics to the ring's samples from `from` to `to`; both
    // ends only move forward unless restart() comes first.
    void update(Clock::time_point from, Clock::time_point to);
    // Forgets the span: the next update counts it afresh (a new span length,
    // a cleared history).
    void restart();
    // None while the span holds no measurement of the reading.
    std::optional<TraceStatistics> of(Reading reading) const;

  private:
    struct Running {
        double shift = 0.0; // the first value counted, for sums of small numbers
        double sum = 0.0;
        double sumOfSquares = 0.0;
        std::size_t count = 0;
        std::deque<std::uint64_t> minima; // numbers of samples, values rising
        std::deque<std::uint64_t> maxima; // numbers of samples, values falling
    };

    void add(std::uint64_t number);
    void remove(std::uint64_t number);
    double value(std::uint64_t number, int reading) const;

    const SampleRing &ring_;
    std::uint64_t first_ = 0; // the number of the span's first sample
    std::uint64_t next_ = 0;  // the number of the next sample to count
    std::array<Running, 3> running_{};
};

} // namespace monitors
