#include "ui/widgets/led.h"

#include <QPainter>
#include <QRadialGradient>

namespace ui
{

Led::Led(const QColor &litColor, QWidget *parent) : QAbstractButton(parent), litColor_(litColor)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Led::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double diameter = std::min(width(), height()) - 2.0;
    const QRectF lamp((width() - diameter) / 2.0, (height() - diameter) / 2.0, diameter, diameter);
    const QColor base = isChecked() ? litColor_ : litColor_.darker(400);
    QRadialGradient glow(lamp.center() - QPointF(diameter / 6.0, diameter / 6.0), diameter / 1.6);
    glow.setColorAt(0.0, isChecked() ? base.lighter(170) : base.lighter(140));
    glow.setColorAt(1.0, base);
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.2));
    painter.setBrush(glow);
    painter.drawEllipse(lamp);
}

} // namespace ui
