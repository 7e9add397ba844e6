#include "ui/widgets/decoration_frame.h"

#include <QPainter>

namespace ui
{

DecorationFrame::DecorationFrame(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DecorationFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x9a, 0xa4, 0xb1), 1));
    painter.setBrush(QColor(0xf3, 0xf5, 0xf8));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

} // namespace ui
