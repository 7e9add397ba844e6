// What a tripped limit asks of the rest of the program. The monitors only
// watch; whoever can stop the sweep or put settings back registers here.
#pragma once

#include <functional>

namespace monitors
{

// What a trip does besides the warning: the warning alone, stopping the
// sweep, or stopping it and putting back the settings of the last reading
// that lay within the limits (with no sweep running the settings still go
// back).
enum class LimitAction { Warn, StopSweep, PutBack };

struct LimitResponse {
    // A measurement met every limit that is set: the settings now are the last within them.
    std::function<void()> allWithin;
    // A limit was crossed whose action is StopSweep or PutBack.
    std::function<void(LimitAction)> tripped;
};

// Replaces the response; {} for none.
void setLimitResponse(LimitResponse response);

// The monitors' half: called for each measurement checked against limits that are set.
void respondToLimits(bool allWithin, bool tripped, LimitAction action);

} // namespace monitors
