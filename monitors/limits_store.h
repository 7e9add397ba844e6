// The limits as the program's own settings store keeps them between runs
// (beside the windows' places), never in the settings file. None is set
// until the operator sets one.
#pragma once

#include "monitors/limits.h"

namespace monitors
{

LimitSettings loadLimits();
void saveLimits(const LimitSettings &limits);

} // namespace monitors
