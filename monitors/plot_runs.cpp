#include "monitors/plot_runs.h"

#include <optional>

namespace monitors
{
namespace
{

double msecsOf(Clock::time_point time)
{
    return std::chrono::duration<double, std::milli>(time.time_since_epoch()).count();
}

// The lowest and the highest value met in one slice of time.
struct Slice {
    long index;
    PlotPoint lowest;
    PlotPoint highest;

    void add(const PlotPoint &point)
    {
        if (point.value < lowest.value)
            lowest = point;
        if (point.value > highest.value)
            highest = point;
    }
    void appendTo(PlotRun &run) const
    {
        const bool lowestFirst = lowest.msecsSinceEpoch <= highest.msecsSinceEpoch;
        run.push_back(lowestFirst ? lowest : highest);
        if (!(lowest == highest))
            run.push_back(lowestFirst ? highest : lowest);
    }
};

class RunBuilder
{
  public:
    explicit RunBuilder(std::vector<PlotRun> &runs) : runs_(runs) {}

    void add(long sliceIndex, const PlotPoint &point)
    {
        if (slice_ && slice_->index == sliceIndex) {
            slice_->add(point);
            return;
        }
        flushSlice();
        slice_ = Slice{sliceIndex, point, point};
    }
    void endRun()
    {
        flushSlice();
        if (!run_.empty())
            runs_.push_back(std::move(run_));
        run_.clear();
    }

  private:
    void flushSlice()
    {
        if (slice_)
            slice_->appendTo(run_);
        slice_.reset();
    }

    std::vector<PlotRun> &runs_;
    PlotRun run_;
    std::optional<Slice> slice_;
};

// Where the samples since `from` begin: samples come in time order, so the
// search walks back from the newest and a short span costs only its own.
std::size_t firstSince(const SampleRing &history, Clock::time_point from)
{
    std::size_t first = history.size();
    while (first > 0 && history[first - 1].time >= from)
        --first;
    return first;
}

} // namespace

double valueOf(const Sample &sample, Reading reading)
{
    switch (reading) {
    case Reading::DieTemperature:
        return sample.dieTemperature;
    case Reading::DutyCycle1:
        return sample.dutyCycle1;
    case Reading::DutyCycle2:
        return sample.dutyCycle2;
    }
    return 0.0;
}

std::vector<PlotRun> plotRuns(const SampleRing &history, Reading reading, Clock::time_point from,
                              Clock::time_point to, int slices)
{
    std::vector<PlotRun> runs;
    RunBuilder builder(runs);
    const auto sliceLength = (to - from) / (slices > 0 ? slices : 1);
    std::optional<Clock::time_point> previous; // of the last sample in the current run
    for (std::size_t i = firstSince(history, from); i < history.size(); ++i) {
        const Sample &sample = history[i];
        if (sample.time < from || sample.time > to)
            continue;
        if (!sample.boardConnected) {
            builder.endRun();
            previous.reset();
            continue;
        }
        if (previous && sample.time - *previous > kLongestSilence)
            builder.endRun();
        const long sliceIndex = sliceLength.count() > 0
                                    ? static_cast<long>((sample.time - from) / sliceLength)
                                    : static_cast<long>(i);
        builder.add(sliceIndex, {msecsOf(sample.time), valueOf(sample, reading)});
        previous = sample.time;
    }
    builder.endRun();
    return runs;
}

} // namespace monitors
