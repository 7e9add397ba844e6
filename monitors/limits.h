// Limits on the monitors' readings: for each of them an optional low and high
// bound and how many readings in a row must lie outside before the limit
// trips, and what a trip does. A reading that is no measurement of a
// connected board neither trips a limit nor counts towards one.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "monitors/limit_actions.h"
#include "monitors/plot_runs.h"
#include "monitors/sample.h"

namespace monitors
{

constexpr int kReadingCount = 3;

struct ReadingLimit {
    bool enabled = false;
    std::optional<double> low;
    std::optional<double> high;
    int count = 1; // readings in a row outside the bounds, at least 1
};

constexpr int kMaxLimitCount = 1000;

struct LimitSettings {
    std::array<ReadingLimit, kReadingCount> readings{};
    LimitAction action = LimitAction::Warn;

    const ReadingLimit &of(Reading reading) const { return readings[static_cast<int>(reading)]; }
    ReadingLimit &of(Reading reading) { return readings[static_cast<int>(reading)]; }
    bool anyEnabled() const;
};

// "die temperature", "duty cycle 1", "duty cycle 2".
std::string readingName(Reading reading);

// Whether one value lies outside an enabled limit's bounds.
bool outside(const ReadingLimit &limit, double value);

// What one sample did to the limits.
struct LimitVerdict {
    std::array<bool, kReadingCount> outside{}; // the reading lies outside its bounds now
    std::array<bool, kReadingCount> crossed{}; // and has done so for its count in a row
    bool tripped = false;                      // a limit was crossed by this sample, not before it
    bool allWithin = false;                    // a measurement with every enabled limit met
};

// Counts the readings in a row outside each limit.
class LimitWatch
{
  public:
    void setLimits(const LimitSettings &limits);
    const LimitSettings &limits() const { return limits_; }
    LimitVerdict check(const Sample &sample);
    // Whether each reading's limit is crossed now.
    bool crossed(Reading reading) const { return crossed_[static_cast<int>(reading)]; }
    bool anyCrossed() const { return crossed_[0] || crossed_[1] || crossed_[2]; }

  private:
    void restart();

    LimitSettings limits_;
    std::array<int, kReadingCount> inARow_{};
    std::array<bool, kReadingCount> crossed_{};
};

// "die temperature 91.200 above its high limit 85" for the status strip and the log.
std::string crossingText(Reading reading, const ReadingLimit &limit, double value);
// Every crossed reading's text, joined by "; "; empty when none is crossed.
std::string crossingsText(const LimitSettings &limits, const LimitVerdict &verdict, const Sample &sample);

} // namespace monitors
