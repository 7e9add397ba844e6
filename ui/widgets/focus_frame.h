// The frame a control draws around itself while it has the keyboard focus:
// a dotted line in the palette's highlight colour, the same on every control.
#pragma once

#include <QRectF>

class QPainter;
class QWidget;

namespace ui
{

// Draws the frame along `frame`, its corners rounded by `radius` (0: square).
void drawFocusFrame(QPainter &painter, const QWidget &widget, const QRectF &frame, qreal radius = 0);

} // namespace ui
