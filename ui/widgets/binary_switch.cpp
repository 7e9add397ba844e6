#include "ui/widgets/binary_switch.h"

#include <QPainter>

#include "ui/widgets/focus_frame.h"

namespace ui
{
namespace
{

constexpr int kLeverWidth = 14;
constexpr int kLeverHeight = 26;
constexpr int kGap = 5;

const QColor kOnColor(0x2f, 0x80, 0xd0);
const QColor kOffColor(0x8a, 0x93, 0x9e);
const QColor kKnobColor(0xf7, 0xf8, 0xfa);

} // namespace

BinarySwitch::BinarySwitch(const QString &offText, const QString &onText, QWidget *parent)
    : QAbstractButton(parent), offText_(offText), onText_(onText)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize BinarySwitch::sizeHint() const
{
    const QFontMetrics metrics(font());
    const QRect off = metrics.boundingRect(QRect(), 0, offText_);
    const QRect on = metrics.boundingRect(QRect(), 0, onText_);
    return {kLeverWidth + kGap + std::max(off.width(), on.width()) + 2,
            std::max({kLeverHeight, off.height(), on.height()})};
}

void BinarySwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    const bool enabled = isEnabled();
    const QRectF slot(0.5, (height() - kLeverHeight) / 2.0 + 0.5, kLeverWidth - 1, kLeverHeight - 1);
    QColor body = on ? kOnColor : kOffColor;
    if (!enabled)
        body = body.lighter(150);
    painter.setPen(QPen(body.darker(140), 1));
    painter.setBrush(body);
    painter.drawRoundedRect(slot, kLeverWidth / 2.0, kLeverWidth / 2.0);

    const double knob = kLeverWidth - 4;
    const double knobTop = on ? slot.top() + 2 : slot.bottom() - 2 - knob;
    painter.setPen(QPen(body.darker(160), 1));
    painter.setBrush(kKnobColor);
    painter.drawEllipse(QRectF(slot.left() + 2, knobTop, knob, knob));

    if (hasFocus())
        drawFocusFrame(painter, *this, slot.adjusted(-2, -2, 2, 2), 9);

    QColor textColor = on ? kOnColor.darker(150) : palette().windowText().color();
    if (!enabled)
        textColor = palette().color(QPalette::Disabled, QPalette::WindowText);
    painter.setPen(textColor);
    const QRect textArea(kLeverWidth + kGap, 0, width() - kLeverWidth - kGap, height());
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, on ? onText_ : offText_);
}

} // namespace ui
