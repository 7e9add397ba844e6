#include "ui/widgets/focus_frame.h"

#include <QPainter>
#include <QPen>
#include <QWidget>

namespace ui
{

void drawFocusFrame(QPainter &painter, const QWidget &widget, const QRectF &frame, qreal radius)
{
    painter.save();
    painter.setPen(QPen(widget.palette().highlight().color(), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, radius, radius);
    painter.restore();
}

} // namespace ui
