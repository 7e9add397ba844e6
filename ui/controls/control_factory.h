// Makes the control of a definition's kind; its widget is built later (see
// Control::build).
#pragma once

#include <memory>

#include "ui/controls/control.h"

namespace ui
{

std::unique_ptr<Control> makeControl(const ControlDefinition &definition, int panel, int id);

// The definition of a control created at run time with the defaults of its kind.
ControlDefinition runtimeDefinition(ControlKind kind, const std::string &label, int top, int left);

} // namespace ui
