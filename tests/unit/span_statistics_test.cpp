// The statistics over the plot's span, kept as samples arrive and leave,
// against a direct computation over the same samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "monitors/span_statistics.h"
#include "tests/support/direct_statistics.h"

namespace
{

using namespace monitors;
using std::chrono::seconds;

// A fixed start keeps the sample times the same in every run.
const Clock::time_point kStart{seconds(1'800'000'000)};

// The mean and deviation get a tolerance because the two sides may round differently. The
// deviation's is wider: near 1000 the squares are about a million, so a small spread is easily
// blurred by rounding. A failed assertion leaves only this helper, not the calling test.
void expectSame(const std::optional<TraceStatistics> &kept, const std::optional<TraceStatistics> &expected,
                int second)
{
    ASSERT_EQ(kept.has_value(), expected.has_value()) << "at " << second;
    if (!kept)
        return;
    EXPECT_EQ(kept->count, expected->count) << "at " << second;
    EXPECT_DOUBLE_EQ(kept->minimum, expected->minimum) << "at " << second;
    EXPECT_DOUBLE_EQ(kept->maximum, expected->maximum) << "at " << second;
    EXPECT_NEAR(kept->mean, expected->mean, 1e-9) << "at " << second;
    EXPECT_NEAR(kept->deviation, expected->deviation, 1e-6) << "at " << second;
}

struct Case {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char *name;
    std::size_t ringCapacity;
    int spanSeconds;
    int samples;
};

class SpanStatisticsFollow : public ::testing::TestWithParam<Case>
{
};

// Values wander around an offset far from zero (a die temperature), with
// stretches of a dead link, as samples arrive one a second.
TEST_P(SpanStatisticsFollow, TheSpanAsSamplesArriveAndLeave)
{
    const Case &c = GetParam();
    SampleRing ring(c.ringCapacity);
    SpanStatistics statistics(ring);
    // The fixed seed repeats the same sequence on each run with the same library.
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 2.0);
    for (int second = 0; second < c.samples; ++second) {
        // In each 37 seconds the link is up for 30 and down for 7: seconds 0 to 29 connected, 30
        // to 36 not, 37 connected again.
        const bool connected = second % 37 < 30;
        const double t = 1000.0 + noise(random);
        // The last reading climbs steadily, so its minimum is the oldest connected sample in the
        // span and must be replaced as that sample leaves.
        ring.push(Sample{kStart + seconds(second), connected, t, noise(random), 0.001 * second});
        const Clock::time_point to = kStart + seconds(second);
        // Both bounds move on by a second at each step, so one sample enters while old ones may
        // fall out.
        const Clock::time_point from = to - seconds(c.spanSeconds);
        statistics.update(from, to);
        for (Reading reading : {Reading::DieTemperature, Reading::DutyCycle1, Reading::DutyCycle2})
            expectSame(statistics.of(reading), directStatistics(ring, reading, from, to), second);
        // Stops at the first second that differs, as later ones would mostly repeat the same
        // error.
        if (HasFailure())
            return;
    }
}

// Samples leave in two ways. In the first case they age out of the 60 seconds while the ring never
// fills. In the second the ring drops the oldest from the 51st push on, while they are still
// within the 120 seconds. In the third none leaves.
INSTANTIATE_TEST_SUITE_P(Statistics, SpanStatisticsFollow,
                         ::testing::Values(Case{"SpanShorterThanTheHistory", 1000, 60, 400},
                                           Case{"RingShorterThanTheSpan", 50, 120, 400},
                                           Case{"SpanLongerThanEverySample", 1000, 3600, 300}),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             return std::string(info.param.name);
                         });

TEST(SpanStatistics, NoMeasurementGivesNoneAndRestartCountsAfresh)
{
    SampleRing ring(100);
    SpanStatistics statistics(ring);
    statistics.update(kStart, kStart + seconds(10));
    EXPECT_FALSE(statistics.of(Reading::DieTemperature));
    ring.push(Sample{kStart + seconds(1), false, 50.0, 0.0, 0.0});
    // The bounds are unchanged, so the update has to notice the new sample by itself.
    statistics.update(kStart, kStart + seconds(10));
    EXPECT_FALSE(statistics.of(Reading::DieTemperature)) << "a dead link's reading";
    ring.push(Sample{kStart + seconds(2), true, 40.0, 0.0, 0.0});
    ring.push(Sample{kStart + seconds(3), true, 44.0, 0.0, 0.0});
    statistics.update(kStart, kStart + seconds(10));
    ASSERT_TRUE(statistics.of(Reading::DieTemperature));
    EXPECT_DOUBLE_EQ(statistics.of(Reading::DieTemperature)->mean, 42.0);
    // The deviation divides by the number of samples: 40 and 44 lie 2 either side of 42, so the
    // root of (4 + 4) / 2 is 2. Dividing by one less would give about 2.83.
    EXPECT_DOUBLE_EQ(statistics.of(Reading::DieTemperature)->deviation, 2.0);

    // The ring is emptied and the statistics restarted together, before the next push. A leftover
    // from the earlier samples would show as a count above 1 or a maximum of 44.
    ring.clear();
    statistics.restart();
    ring.push(Sample{kStart + seconds(4), true, 10.0, 0.0, 0.0});
    statistics.update(kStart, kStart + seconds(10));
    EXPECT_EQ(statistics.of(Reading::DieTemperature)->count, 1u);
    EXPECT_DOUBLE_EQ(statistics.of(Reading::DieTemperature)->maximum, 10.0);
}

} // namespace
