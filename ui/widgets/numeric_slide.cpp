#include "ui/widgets/numeric_slide.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "ui/typed_value.h"
#include "ui/widgets/focus_frame.h"
#include "ui/widgets/numeric_display.h"

namespace ui
{
namespace
{

constexpr int kThickness = 20;   // across a slide's track
constexpr int kThumbLength = 10; // along the track
constexpr int kGroove = 4;       // the groove's thickness
constexpr int kDisplayHeight = 20;
constexpr int kGap = 4;
constexpr int kPageSteps = 10;

const QColor kGrooveColor(0x5a, 0x63, 0x70);
const QColor kFillColor(0x2f, 0x80, 0xd0);
const QColor kIndicatorFill(0x3d, 0xa0, 0x5a);
const QColor kThumbColor(0xf4, 0xf6, 0xf8);
const QColor kThumbEdge(0x33, 0x3a, 0x44);

} // namespace

NumericSlide::NumericSlide(Shape shape, DisplayPlace place, NumericValue &value, int digits, QWidget *parent)
    : QWidget(parent), shape_(shape), place_(place), numbers_(value), digits_(digits),
      display_(new NumericDisplay(this))
{
    display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    display_->setContextMenuPolicy(Qt::NoContextMenu);
    connect(display_, &QLineEdit::returnPressed, this, &NumericSlide::acceptTypedValue);
    connect(display_, &QLineEdit::editingFinished, this, &NumericSlide::refresh);
    // A slide takes the focus itself and the keys step it; a field alone
    // hands the focus to its display, which its focus policy then follows.
    if (shape_ == Shape::FieldOnly)
        setFocusProxy(display_);
    setFocusPolicy(Qt::StrongFocus);
    trackLength_ = shape_ == Shape::FieldOnly ? displayWidth() : 100;
    layOut();
    refresh();
}

void NumericSlide::setBlank(bool blank)
{
    blank_ = blank;
    refresh();
}

void NumericSlide::refresh()
{
    display_->setText(blank_ ? QString() : QString::number(numbers_.value(), 'f', digits_));
    display_->setCursorPosition(0);
    update();
}

void NumericSlide::setOperable(bool operable)
{
    operable_ = operable;
    display_->setOperable(operable);
    display_->setFocusPolicy(operable ? Qt::ClickFocus : Qt::NoFocus);
    setFocusPolicy(operable ? Qt::StrongFocus : Qt::NoFocus);
    update();
}

void NumericSlide::setTrackLength(int length)
{
    trackLength_ = std::max(length, 0);
    layOut();
    update();
}

int NumericSlide::displayWidth() const
{
    const QString widest = QString::number(-8.0, 'f', digits_) + "0";
    return display_->fontMetrics().horizontalAdvance(widest) + 12;
}

void NumericSlide::layOut()
{
    const int shown = displayWidth();
    switch (shape_) {
    case Shape::FieldOnly:
        resize(trackLength_, kDisplayHeight);
        display_->setGeometry(0, 0, trackLength_, kDisplayHeight);
        break;
    case Shape::Vertical: {
        const int width = std::max(shown, kThickness);
        resize(width, trackLength_ + kGap + kDisplayHeight);
        display_->setGeometry(0, trackLength_ + kGap, width, kDisplayHeight);
        break;
    }
    case Shape::Horizontal:
        if (place_ == DisplayPlace::Right) {
            resize(trackLength_ + kGap + shown, kThickness);
            display_->setGeometry(trackLength_ + kGap, 0, shown, kDisplayHeight);
        } else {
            const int width = std::max(trackLength_, shown);
            resize(width, kThickness + kGap + kDisplayHeight);
            display_->setGeometry(width - shown, kThickness + kGap, shown, kDisplayHeight);
        }
        break;
    }
}

QRect NumericSlide::trackRect() const
{
    if (shape_ == Shape::Vertical)
        return QRect((width() - kThickness) / 2, 0, kThickness, trackLength_);
    return QRect(0, 0, trackLength_, kThickness);
}

QRect NumericSlide::thumbRect() const
{
    const QRect track = trackRect();
    const double fraction = numbers_.fraction();
    if (shape_ == Shape::Vertical) {
        const int travel = track.height() - kThumbLength;
        const int y = track.top() + static_cast<int>(std::lround((1.0 - fraction) * travel));
        return QRect(track.left(), y, kThickness, kThumbLength);
    }
    const int travel = track.width() - kThumbLength;
    const int x = track.left() + static_cast<int>(std::lround(fraction * travel));
    return QRect(x, track.top(), kThumbLength, kThickness);
}

void NumericSlide::paintEvent(QPaintEvent *)
{
    if (shape_ == Shape::FieldOnly || trackLength_ <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect track = trackRect();
    const QRect thumb = thumbRect();
    const bool vertical = shape_ == Shape::Vertical;
    const QRectF groove = vertical
                              ? QRectF(track.center().x() - kGroove / 2.0, track.top() + kThumbLength / 2.0,
                                       kGroove, track.height() - kThumbLength)
                              : QRectF(track.left() + kThumbLength / 2.0, track.center().y() - kGroove / 2.0,
                                       track.width() - kThumbLength, kGroove);
    const bool enabled = isEnabled();
    if (hasFocus()) {
        // The keyboard steps this slide: a frame around its track says so.
        drawFocusFrame(painter, *this, QRectF(track).adjusted(0.5, 0.5, -0.5, -0.5), 3);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(enabled ? kGrooveColor : kGrooveColor.lighter(170));
    painter.drawRoundedRect(groove, 2, 2);

    QRectF filled = groove;
    if (vertical)
        filled.setTop(thumb.center().y());
    else
        filled.setRight(thumb.center().x());
    const QColor fill = operable_ ? kFillColor : kIndicatorFill;
    painter.setBrush(enabled ? fill : fill.lighter(160));
    painter.drawRoundedRect(filled, 2, 2);

    if (!operable_) {
        painter.setBrush(enabled ? fill.darker(120) : fill.lighter(160));
        const QPointF tip = vertical ? QPointF(track.center().x(), thumb.center().y())
                                     : QPointF(thumb.center().x(), track.center().y());
        painter.drawEllipse(tip, 4, 4);
        return;
    }
    painter.setPen(QPen(enabled ? kThumbEdge : kThumbEdge.lighter(250), 1));
    painter.setBrush(kThumbColor);
    painter.drawRoundedRect(QRectF(thumb).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter.setPen(QPen(enabled ? kThumbEdge : kThumbEdge.lighter(250), 1));
    if (vertical)
        painter.drawLine(QPointF(thumb.left() + 4, thumb.center().y() + 0.5),
                         QPointF(thumb.right() - 3, thumb.center().y() + 0.5));
    else
        painter.drawLine(QPointF(thumb.center().x() + 0.5, thumb.top() + 4),
                         QPointF(thumb.center().x() + 0.5, thumb.bottom() - 3));
}

int NumericSlide::pixelsAlong(QPoint position) const
{
    return shape_ == Shape::Vertical ? -position.y() : position.x();
}

void NumericSlide::mousePressEvent(QMouseEvent *event)
{
    if (!operable_ || shape_ == Shape::FieldOnly || event->button() != Qt::LeftButton ||
        !trackRect().contains(event->position().toPoint())) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    dragging_ = true;
    draggedSincePress_ = false;
    pressPixels_ = pixelsAlong(event->position().toPoint());
    pressValue_ = numbers_.value();
}

void NumericSlide::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragging_)
        return;
    const int travel = trackLength_ - kThumbLength;
    const double span = numbers_.maximum() - numbers_.minimum();
    if (travel <= 0 || span <= 0.0)
        return;
    const double moved = (pixelsAlong(event->position().toPoint()) - pressPixels_) * span / travel;
    const auto steps = static_cast<int>(std::lround(moved / numbers_.increment()));
    const double before = numbers_.value();
    NumericValue target = numbers_;
    target.set(pressValue_);
    numbers_.set(target.stepped(steps));
    if (numbers_.value() == before)
        return;
    draggedSincePress_ = true;
    refresh();
    emit dragged();
}

void NumericSlide::mouseReleaseEvent(QMouseEvent *event)
{
    if (!dragging_ || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    dragging_ = false;
    if (draggedSincePress_)
        emit committed();
}

void NumericSlide::keyPressEvent(QKeyEvent *event)
{
    if (!operable_ || shape_ == Shape::FieldOnly) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        step(1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Left:
        step(-1);
        break;
    case Qt::Key_PageUp:
        step(kPageSteps);
        break;
    case Qt::Key_PageDown:
        step(-kPageSteps);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void NumericSlide::step(int steps)
{
    const double before = numbers_.value();
    numbers_.set(numbers_.stepped(steps));
    if (numbers_.value() == before)
        return;
    refresh();
    emit committed();
}

void NumericSlide::acceptTypedValue()
{
    if (!operable_)
        return;
    const QString typed = display_->text();
    const TypedValue result = readTypedValue(typed, numbers_);
    if (result.outcome != TypedValue::Outcome::Taken)
        emit typingAdjusted(typed);
    if (result.outcome == TypedValue::Outcome::Refused) {
        refresh();
        return;
    }
    numbers_.set(result.value);
    refresh();
    emit committed();
}

} // namespace ui
