// The limits on the monitors' readings: a trip after N readings in a row
// outside the bounds, and no trip nor count from a dead link.
#include <gtest/gtest.h>

#include <vector>

#include "monitors/limits.h"

namespace
{

using namespace monitors;

// The link is alive, and the time stays zero since the verdicts checked here don't depend on it.
// The second duty cycle is fixed at 50, so a test varies the temperature and, where it needs to,
// the first duty cycle.
Sample measured(double temperature, double duty1 = 50.0)
{
    return Sample{Clock::time_point{}, true, temperature, duty1, 50.0};
}

Sample deadLink(double temperature)
{
    return Sample{Clock::time_point{}, false, temperature, 50.0, 50.0};
}

// Only the die temperature gets bounds, 10 to 80, so the duty cycles of 50 in the samples can't
// cause a trip of their own.
LimitSettings temperatureLimit(int count)
{
    LimitSettings limits;
    ReadingLimit &t = limits.of(Reading::DieTemperature);
    t.enabled = true;
    t.low = 10.0;
    t.high = 80.0;
    t.count = count;
    return limits;
}

struct Case {
    const char *name;
    int count;
    std::vector<Sample> samples;
    // One entry for each sample: true on the sample that completes the row, not on those that stay
    // outside after it.
    std::vector<bool> tripped; // after each sample
    // Differs from the last tripped value when a reading stays outside: 81 then 90 with a count of
    // 1 gives tripped true, false, yet the reading is still crossed.
    bool crossedAtEnd;
};

class LimitTrips : public ::testing::TestWithParam<Case>
{
};

TEST_P(LimitTrips, TripOnceTheCountIsReachedInARow)
{
    const Case &c = GetParam();
    LimitWatch watch;
    watch.setLimits(temperatureLimit(c.count));
    ASSERT_EQ(c.samples.size(), c.tripped.size());
    // One watch takes all the samples in order, because the row is counted from one check to the
    // next.
    for (std::size_t i = 0; i < c.samples.size(); ++i)
        EXPECT_EQ(watch.check(c.samples[i]).tripped, c.tripped[i]) << "sample " << i;
    EXPECT_EQ(watch.crossed(Reading::DieTemperature), c.crossedAtEnd);
}

// With a count of 3, the samples 81, 82, 50, 81, 82 make rows of 1, 2, 0, 1, 2 and so never trip.
// With a count of 2, a dead link between two samples of 81 does the same: the row goes 1, 0, 1.
// The last argument names each test after its case, so the names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Limits, LimitTrips,
    ::testing::Values(
        Case{"OneAboveTripsAtOnce", 1, {measured(81)}, {true}, true},
        Case{"BelowLowTrips", 1, {measured(9.5)}, {true}, true},
        Case{"OnTheBoundsIsWithin", 1, {measured(80), measured(10)}, {false, false}, false},
        Case{"ThreeInARow", 3, {measured(81), measured(82), measured(83)}, {false, false, true}, true},
        Case{"ARowBrokenStartsAgain",
             3,
             {measured(81), measured(82), measured(50), measured(81), measured(82)},
             {false, false, false, false, false},
             false},
        Case{"StaysCrossedWithoutTrippingAgain", 1, {measured(81), measured(90)}, {true, false}, true},
        Case{"TripsAgainAfterComingBack",
             1,
             {measured(81), measured(50), measured(81)},
             {true, false, true},
             true},
        Case{"DeadLinkNeverTrips", 1, {deadLink(200), deadLink(-50)}, {false, false}, false},
        Case{"DeadLinkBreaksTheRow",
             2,
             {measured(81), deadLink(200), measured(81)},
             {false, false, false},
             false}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(Limits, DisabledOrOneSidedBoundsOnlyCheckWhatIsSet)
{
    ReadingLimit limit;
    limit.high = 5.0;
    EXPECT_FALSE(outside(limit, 100.0)) << "a disabled limit";
    limit.enabled = true;
    EXPECT_TRUE(outside(limit, 5.5));
    EXPECT_FALSE(outside(limit, -1e9)) << "no low bound";
}

TEST(Limits, VerdictNamesTheReadingAndAllWithin)
{
    LimitSettings limits;
    // The fields are enabled, low, high and count, in that order.
    limits.of(Reading::DutyCycle1) = ReadingLimit{true, 40.0, 60.0, 1};
    LimitWatch watch;
    watch.setLimits(limits);
    // A temperature of 500 doesn't spoil allWithin, since only the first duty cycle has a limit
    // and 55 lies within 40 to 60.
    const LimitVerdict within = watch.check(measured(500.0, 55.0));
    EXPECT_TRUE(within.allWithin);
    const LimitVerdict out = watch.check(measured(25.0, 61.0));
    EXPECT_FALSE(out.allWithin);
    EXPECT_TRUE(out.crossed[static_cast<int>(Reading::DutyCycle1)]);
    EXPECT_FALSE(out.crossed[static_cast<int>(Reading::DieTemperature)]);
    // The reading is shown with three decimals, as 61.000, but the bound without trailing zeros,
    // as 60.
    EXPECT_EQ(crossingText(Reading::DutyCycle1, limits.of(Reading::DutyCycle1), 61.0),
              "duty cycle 1 61.000 above its high limit 60");
}

} // namespace
