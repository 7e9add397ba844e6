// Whether a timer tick may be delivered now: not after timer callbacks were
// suspended, and not while a popup is open (its modal loop would otherwise
// run a tick inside the callback that opened it). Other operators' actions
// (runBetweenEvents) are held back by the same popup count.
#pragma once

namespace ui
{

bool ticksDeliverable();

// Marks a popup as open for its lifetime.
class PopupScope
{
  public:
    PopupScope();
    ~PopupScope();
    PopupScope(const PopupScope &) = delete;
    PopupScope &operator=(const PopupScope &) = delete;
};

// Clears the suspension (tests).
void resetTickGate();

} // namespace ui
