#include "ui/widgets/diagram_line.h"

#include <QPainter>

namespace ui
{

DiagramLine::DiagramLine(const QColor &color, QWidget *parent) : QWidget(parent), color_(color)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DiagramLine::setColor(const QColor &color)
{
    color_ = color;
    update();
}

void DiagramLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), color_);
}

} // namespace ui
