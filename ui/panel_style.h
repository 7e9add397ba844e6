// The look shared by every panel: colours of the panel, its frames and
// displays, and the styles of text messages.
#pragma once

#include <QString>

#include "ui/panels/panel_definition.h"

namespace ui
{

QString panelStyleSheet();
// The object name that selects a text message's style in the style sheet.
QString textStyleName(TextStyle style);

} // namespace ui
