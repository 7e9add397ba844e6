// Builds the control of a definition's kind on a panel's content widget.
#pragma once

#include <memory>

#include "ui/controls/control.h"

class QWidget;

namespace ui
{

std::unique_ptr<Control> makeControl(const ControlDefinition &definition, int panel, int id,
                                     QWidget *content);

// The definition of a control created at run time with the defaults of its kind.
ControlDefinition runtimeDefinition(ControlKind kind, const std::string &label, int top, int left);

} // namespace ui
