#include "board_window/lamp.h"

#include <QPainter>

namespace board_window
{
namespace
{

constexpr int kDiameter = 12;
constexpr int kDisabledAlpha = 80;
const QColor kDarkColour(0xD8, 0xD8, 0xD8);
const QColor kRimColour(0x70, 0x70, 0x70);

} // namespace

Lamp::Lamp(QColor litColour, QWidget *parent) : QWidget(parent), litColour_(litColour)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Lamp::setOn(bool on)
{
    if (on == on_)
        return;
    on_ = on;
    update();
}

QSize Lamp::sizeHint() const
{
    return {kDiameter + 2, kDiameter + 2};
}

void Lamp::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kRimColour, 1.0));
    QColor fill = on_ ? litColour_ : kDarkColour;
    if (!isEnabled())
        fill.setAlpha(kDisabledAlpha);
    painter.setBrush(fill);
    const QRectF circle((width() - kDiameter) / 2.0, (height() - kDiameter) / 2.0, kDiameter, kDiameter);
    painter.drawEllipse(circle);
}

} // namespace board_window
