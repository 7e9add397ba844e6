// Whether a timer tick may be delivered now, and when another operator's
// action runs. Boxes and dialogs stop nothing: their modal loops keep the
// timers, the remote interface and the macros going. Only nesting is kept
// out: a timer whose callback is still running (it opened a box) skips its
// ticks, and an operator's action that comes while another operator's action
// is still running (in a box it opened) waits for it to return, so each
// action stays whole.
#pragma once

namespace ui
{

bool ticksDeliverable();

// Clears the suspension (tests).
void resetTickGate();

} // namespace ui
