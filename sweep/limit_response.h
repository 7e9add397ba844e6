// The sweep's answer to a tripped limit on the monitors: it stops the sweep
// under way, and for "put back" also returns the settings of the last
// reading within the limits: the swept control's value of the last step
// measured within them while a sweep runs, the whole panel's settings when
// none does.
#pragma once

namespace sweep
{

// Registers the answer with the monitors' limits.
void answerLimits();

} // namespace sweep
