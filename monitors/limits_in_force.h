// The limits the monitors check each reading against, for the Limits window
// and the remote commands.
#pragma once

#include "monitors/limits.h"

namespace monitors
{

const LimitSettings &limitsInForce();
// Puts the limits in force (each reading's count starts again) and keeps
// them in the program's settings store.
void setLimitsInForce(const LimitSettings &limits);
// Whether the reading's limit is crossed now.
bool limitCrossed(Reading reading);
// How many times a limit has tripped since the program started.
unsigned long limitTrips();

} // namespace monitors
