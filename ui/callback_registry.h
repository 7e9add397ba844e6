// Callbacks bound by name: panel definitions name them, the program
// registers the functions behind the names.
#pragma once

#include <string>

#include "ui/toolkit.h"

namespace ui
{

// nullptr when nobody registered the name.
CtrlCallback findCtrlCallback(const std::string &name);
MenuCallback findMenuCallback(const std::string &name);

// Tells the operator-action observer, if any, about a person's event.
void notifyOperatorAction(int panel, int control, int event);
// Tells the control-event listeners about an event a callback received.
void notifyControlEvent(int panel, int control, int event);

} // namespace ui
