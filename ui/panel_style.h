// The look shared by every panel: colours of the panel, its labels and text
// boxes, and the styles of text messages. Only text boxes carry a style sheet
// of their own; everything else takes its colours and fonts directly, which
// keeps building a panel quick. Numeric displays draw themselves.
#pragma once

#include <QColor>

#include "ui/panels/panel_definition.h"

class QLabel;
class QPlainTextEdit;
class QWidget;

namespace ui
{

QColor panelColour();
void styleControlLabel(QLabel *label);
void styleTextMessage(QLabel *message, TextStyle style);
void styleTextBox(QPlainTextEdit *box);

} // namespace ui
