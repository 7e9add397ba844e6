#include "ui/widgets/panel_content.h"

#include <QPaintEvent>
#include <QPainter>

namespace ui
{

PanelContent::PanelContent(const QColor &colour, QWidget *parent) : QWidget(parent), colour_(colour)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PanelContent::paintEvent(QPaintEvent *event)
{
    QPainter(this).fillRect(event->rect(), colour_);
}

} // namespace ui
