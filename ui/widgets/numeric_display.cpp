#include "ui/widgets/numeric_display.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionFrame>

#include "ui/widgets/focus_frame.h"

namespace ui
{
namespace
{

const QColor kIndicatorText(0x1f, 0x4f, 0x2e);
const QColor kDimmedText(0x9a, 0xa4, 0xb1);
const QStringList kMonospace{"DejaVu Sans Mono", "monospace"};

// Room for the box's border and padding around the text.
constexpr QMargins kTextMargins(4, 1, 4, 1);

// The box is drawn by a style sheet. Each display carrying that sheet itself
// would make every one of them slow to build and polish, so a hidden line
// edit of each kind carries it for all of them and draws their boxes. They
// live as long as the program.
QLineEdit *boxDrawer(bool readOnly)
{
    static QLineEdit *drawers[2] = {nullptr, nullptr};
    QLineEdit *&drawer = drawers[readOnly ? 1 : 0];
    if (!drawer) {
        drawer = new QLineEdit;
        drawer->setReadOnly(readOnly);
        drawer->setStyleSheet(QStringLiteral(R"(
QLineEdit { background: #ffffff; border: 1px solid #9aa4b1; border-radius: 3px; }
QLineEdit[readOnly="true"] { background: #f4f6f8; }
)"));
    }
    return drawer;
}

} // namespace

NumericDisplay::NumericDisplay(QWidget *parent) : QLineEdit(parent)
{
    setFrame(false);
    setTextMargins(kTextMargins);
    setOperable(true);
}

void NumericDisplay::setOperable(bool operable)
{
    setReadOnly(!operable);
    QPalette colours;
    // The box is drawn under the text: the line edit fills nothing itself.
    colours.setColor(QPalette::Base, Qt::transparent);
    if (!operable)
        colours.setColor(QPalette::Text, kIndicatorText);
    colours.setColor(QPalette::Disabled, QPalette::Text, kDimmedText);
    setPalette(colours);
}

bool NumericDisplay::event(QEvent *event)
{
    if (event->type() == QEvent::Polish) {
        QFont monospace = font();
        monospace.setFamilies(kMonospace);
        setFont(monospace);
    }
    return QLineEdit::event(event);
}

void NumericDisplay::paintEvent(QPaintEvent *event)
{
    {
        const QLineEdit *drawer = boxDrawer(isReadOnly());
        QStyleOptionFrame box;
        box.initFrom(this);
        box.state |= QStyle::State_Sunken;
        if (isReadOnly())
            box.state |= QStyle::State_ReadOnly;
        box.lineWidth = drawer->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &box, drawer);
        QPainter painter(this);
        drawer->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &box, &painter, drawer);
        if (hasFocus()) // typing goes here: a frame inside the box says so, as on a slide
            drawFocusFrame(painter, *this, QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }
    QLineEdit::paintEvent(event);
}

} // namespace ui
