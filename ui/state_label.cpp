#include "ui/state_label.h"

#include <QPainter>

namespace ui
{

StateLabel::StateLabel(QWidget *parent) : QLabel(parent) {}

QSize StateLabel::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

void StateLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect room = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(room, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

} // namespace ui
