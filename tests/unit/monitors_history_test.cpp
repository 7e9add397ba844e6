// The monitors' bounded history and what the plot draws of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monitors/plot_runs.h"
#include "monitors/sample_ring.h"

namespace
{

using namespace monitors;
using std::chrono::seconds;

const Clock::time_point kStart = Clock::time_point(seconds(1'800'000'000));

Sample at(int second, double temperature, bool connected = true)
{
    return Sample{kStart + seconds(second), connected, temperature, -temperature / 10.0, temperature / 100.0};
}

std::vector<double> temperatures(const SampleRing &ring)
{
    std::vector<double> values;
    for (std::size_t i = 0; i < ring.size(); ++i)
        values.push_back(ring[i].dieTemperature);
    return values;
}

TEST(SampleRing, HoldsTheNewestSamplesUpToItsCapacityOldestFirst)
{
    SampleRing ring(3);
    ring.push(at(0, 1));
    ring.push(at(1, 2));
    EXPECT_EQ(temperatures(ring), (std::vector<double>{1, 2}));
    for (int i = 2; i < 7; ++i)
        ring.push(at(i, i + 1));
    EXPECT_EQ(ring.size(), 3u);
    EXPECT_EQ(temperatures(ring), (std::vector<double>{5, 6, 7}));
    EXPECT_EQ(ring.latest().dieTemperature, 7);

    ring.clear();
    EXPECT_TRUE(ring.empty());
    ring.push(at(9, 10));
    EXPECT_EQ(temperatures(ring), (std::vector<double>{10}));
}

TEST(SampleRing, ADayOfReadingsFitsAndTheNextOneDropsTheOldest)
{
    SampleRing ring(kHistoryCapacity);
    for (int second = 0; second < 24 * 3600 + 1; ++second)
        ring.push(at(second, second));
    EXPECT_EQ(ring.size(), kHistoryCapacity);
    EXPECT_EQ(ring.capacity(), kHistoryCapacity);
    EXPECT_EQ(ring[0].dieTemperature, 1);
    EXPECT_EQ(ring.latest().dieTemperature, 24 * 3600);
}

// The runs as "second:value" lists, one list per run, relative to kStart.
std::vector<std::vector<std::string>> described(const std::vector<PlotRun> &runs)
{
    const double startMsecs = std::chrono::duration<double, std::milli>(kStart.time_since_epoch()).count();
    std::vector<std::vector<std::string>> text;
    for (const PlotRun &run : runs) {
        text.emplace_back();
        for (const PlotPoint &point : run)
            text.back().push_back(
                std::to_string(static_cast<int>((point.msecsSinceEpoch - startMsecs) / 1000)) + ":" +
                std::to_string(static_cast<int>(point.value)));
    }
    return text;
}

// Which part of the history is drawn: seconds from kStart, cut into slices.
struct Span {
    int from;
    int to;
    int slices;
};
constexpr Span kTenMinutes{0, 600, 600};

struct RunCase {
    const char *name;
    std::vector<Sample> samples;
    Span span;
    std::vector<std::vector<std::string>> runs;
};

TEST(PlotRuns, GapsBreakTheLineAndLongSpansKeepEachSlicesExtremes)
{
    const RunCase cases[] = {
        {"one reading a second, drawn as it is",
         {at(0, 30), at(1, 31), at(2, 32)},
         kTenMinutes,
         {{"0:30", "1:31", "2:32"}}},
        {"no board breaks the line and draws nothing",
         {at(0, 30), at(1, 31), at(2, 99, false), at(3, 99, false), at(4, 34), at(5, 35)},
         kTenMinutes,
         {{"0:30", "1:31"}, {"4:34", "5:35"}}},
        {"a lone reading between gaps is a run of one",
         {at(0, 30, false), at(1, 31), at(2, 32, false)},
         kTenMinutes,
         {{"1:31"}}},
        {"five seconds of silence still joins, six break",
         {at(0, 30), at(5, 35), at(11, 41)},
         kTenMinutes,
         {{"0:30", "5:35"}, {"11:41"}}},
        {"samples outside the span are left out",
         {at(9, 39), at(10, 40), at(11, 41), at(12, 42)},
         {10, 11, 600},
         {{"10:40", "11:41"}}},
        {"a slice keeps its lowest and highest value in time order",
         {at(0, 33), at(1, 39), at(2, 31), at(3, 35), at(4, 36), at(5, 30), at(6, 37), at(7, 34)},
         {0, 8, 2},
         {{"1:39", "2:31", "5:30", "6:37"}}},
        {"a slice of equal values gives one point", {at(0, 33), at(1, 33), at(2, 33)}, {0, 4, 1}, {{"0:33"}}},
        {"no samples, no runs", {}, kTenMinutes, {}},
    };
    for (const RunCase &c : cases) {
        SampleRing ring(100);
        for (const Sample &sample : c.samples)
            ring.push(sample);
        const auto runs = plotRuns(ring, Reading::DieTemperature, kStart + seconds(c.span.from),
                                   kStart + seconds(c.span.to), c.span.slices);
        EXPECT_EQ(described(runs), c.runs) << c.name;
    }
}

TEST(PlotRuns, EachReadingIsDrawnFromItsOwnValue)
{
    SampleRing ring(10);
    ring.push(Sample{kStart, true, 32.5, -1.25, -0.5});
    const auto point = [&](Reading reading) {
        return plotRuns(ring, reading, kStart - seconds(1), kStart + seconds(1), 10).at(0).at(0).value;
    };
    EXPECT_EQ(point(Reading::DieTemperature), 32.5);
    EXPECT_EQ(point(Reading::DutyCycle1), -1.25);
    EXPECT_EQ(point(Reading::DutyCycle2), -0.5);
}

TEST(PlotRuns, ADayOfReadingsIsThinnedToTwoPointsPerSlice)
{
    SampleRing ring(kHistoryCapacity);
    for (int second = 0; second < 24 * 3600; ++second)
        ring.push(at(second, second % 97));
    const auto runs = plotRuns(ring, Reading::DieTemperature, kStart, kStart + seconds(24 * 3600), 600);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_LE(runs[0].size(), 1200u);
    EXPECT_GE(runs[0].size(), 1100u);
}

} // namespace
