/*
 * Judges each sample against the limits and tells a fresh trip from one that goes on. check()
 * counts the samples in a row outside each reading's bounds and marks the limit crossed once its
 * count is reached. Counts and marks persist between samples until new limits or a sample without
 * a board clear them.
 */
#include "monitors/limits.h"

#include <cstdio>

namespace monitors
{

bool LimitSettings::anyEnabled() const
{
    for (const ReadingLimit &limit : readings)
        if (limit.enabled)
            return true;
    return false;
}

std::string readingName(Reading reading)
{
    switch (reading) {
    case Reading::DieTemperature:
        return "die temperature";
    case Reading::DutyCycle1:
        return "duty cycle 1";
    case Reading::DutyCycle2:
        return "duty cycle 2";
    }
    return {};
}

bool outside(const ReadingLimit &limit, double value)
{
    if (!limit.enabled)
        return false;
    // A value equal to a bound is within: with a high bound of 85, 85.0 passes and 85.1 does not.
    return (limit.low && value < *limit.low) || (limit.high && value > *limit.high);
}

void LimitWatch::setLimits(const LimitSettings &limits)
{
    limits_ = limits;
    restart();
}

void LimitWatch::restart()
{
    inARow_.fill(0);
    crossed_.fill(false);
}

LimitVerdict LimitWatch::check(const Sample &sample)
{
    LimitVerdict verdict;
    if (!sample.boardConnected) {
        // A lost connection breaks the row; the verdict returned has every flag false, allWithin
        // included.
        restart();
        return verdict;
    }
    // Read before the loop overwrites crossed_. A trip is the step from no limit crossed to some,
    // so a second limit crossed while the first stays crossed gives no new trip.
    const bool crossedBefore = anyCrossed();
    for (int i = 0; i < kReadingCount; ++i) {
        const ReadingLimit &limit = limits_.readings[i];
        verdict.outside[i] = outside(limit, valueOf(sample, static_cast<Reading>(i)));
        // With a count of 3, the run outside, outside, within, outside counts 1, 2, 0, 1 and
        // crosses nothing.
        inARow_[i] = verdict.outside[i] ? inARow_[i] + 1 : 0;
        crossed_[i] = verdict.outside[i] && inARow_[i] >= limit.count;
        verdict.crossed[i] = crossed_[i];
    }
    verdict.tripped = !crossedBefore && anyCrossed();
    verdict.allWithin = !verdict.outside[0] && !verdict.outside[1] && !verdict.outside[2];
    return verdict;
}

std::string crossingText(Reading reading, const ReadingLimit &limit, double value)
{
    // Expects a value outside the bounds: whatever is not below the low one is worded as above the
    // high one.
    const bool low = limit.low && value < *limit.low;
    char text[160];
    std::snprintf(text, sizeof text, "%s %.3f %s its %s limit %g", readingName(reading).c_str(), value,
                  low ? "below" : "above", low ? "low" : "high", low ? *limit.low : limit.high.value_or(0.0));
    return text;
}

std::string crossingsText(const LimitSettings &limits, const LimitVerdict &verdict, const Sample &sample)
{
    std::string text;
    for (int i = 0; i < kReadingCount; ++i) {
        if (!verdict.crossed[i])
            continue;
        const auto reading = static_cast<Reading>(i);
        text +=
            (text.empty() ? "" : "; ") + crossingText(reading, limits.of(reading), valueOf(sample, reading));
    }
    return text;
}

} // namespace monitors
