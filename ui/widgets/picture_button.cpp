#include "ui/widgets/picture_button.h"

#include <QImage>
#include <QPainter>

#include "ui/widgets/focus_frame.h"

namespace ui
{
namespace
{

constexpr int kCaptionHeight = 16;
const QColor kPlateColor(0xee, 0xf3, 0xfa);
const QColor kPlateEdge(0x44, 0x50, 0x5e);

QImage greyed(const QImage &image)
{
    QImage grey = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int level = 150 + qGray(line[x]) * 100 / 255;
            line[x] = qRgba(level, level, level, qAlpha(line[x]));
        }
    }
    return grey;
}

} // namespace

PictureButton::PictureButton(const QString &picture, const QString &caption, QWidget *parent)
    : QAbstractButton(parent), renderer_(picture)
{
    setText(caption);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QImage image(size() * devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio());
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // An opaque plate, so that a button in front hides one behind it.
        painter.setPen(QPen(kPlateEdge, 2));
        painter.setBrush(kPlateColor);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
        const QRectF pictureArea(0, 0, width(), height() - kCaptionHeight);
        const QSizeF drawn = QSizeF(renderer_.defaultSize()).scaled(pictureArea.size(), Qt::KeepAspectRatio);
        const QRectF target(pictureArea.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
        renderer_.render(&painter, isDown() ? target.translated(1, 1) : target);
        QFont font = painter.font();
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(palette().windowText().color());
        painter.drawText(QRectF(0, height() - kCaptionHeight, width(), kCaptionHeight), Qt::AlignCenter,
                         text());
        if (hasFocus())
            drawFocusFrame(painter, *this, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    QPainter painter(this);
    painter.drawImage(0, 0, isEnabled() ? image : greyed(image));
}

} // namespace ui
