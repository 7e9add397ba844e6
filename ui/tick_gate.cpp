#include "ui/tick_gate.h"

#include "ui/toolkit.h"
#include "ui/toolkit_testing.h"

namespace ui
{
namespace
{

bool suspended = false;
int openPopups = 0;

} // namespace

bool ticksDeliverable()
{
    return !suspended && openPopups == 0;
}

PopupScope::PopupScope()
{
    ++openPopups;
}

PopupScope::~PopupScope()
{
    --openPopups;
}

void resetTickGate()
{
    suspended = false;
}

void suspendTimerCallbacks()
{
    suspended = true;
}

bool testing::timersSuspended()
{
    return suspended;
}

} // namespace ui
