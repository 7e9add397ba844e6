#include "ui/widgets/svg_picture.h"

#include <QPainter>

namespace ui
{

SvgPicture::SvgPicture(const QString &picture, QWidget *parent) : QWidget(parent), renderer_(picture)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SvgPicture::paintEvent(QPaintEvent *)
{
    if (!renderer_.isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF drawn = QSizeF(renderer_.defaultSize()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn);
    renderer_.render(&painter, target);
}

} // namespace ui
