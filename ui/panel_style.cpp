#include "ui/panel_style.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace ui
{
namespace
{

const QColor kPanelBackground(0xe9, 0xed, 0xf2);
const QColor kLabelText(0x2b, 0x34, 0x40);
const QColor kHeadingText(0x1d, 0x35, 0x57);
const QColor kReadoutText(0x0b, 0x5d, 0x3b);
const QColor kStatusText(0xb3, 0x26, 0x1e);
const QColor kStatusBackground(0xf3, 0xf5, 0xf8);
const QColor kScaleText(0x44, 0x50, 0x5e);

const QStringList kMonospace{"DejaVu Sans Mono", "monospace"};

void setColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

void setBold(QWidget *widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

void setMonospace(QWidget *widget)
{
    QFont font = widget->font();
    font.setFamilies(kMonospace);
    widget->setFont(font);
}

} // namespace

QColor panelColour()
{
    return kPanelBackground;
}

void styleControlLabel(QLabel *label)
{
    setColour(label, QPalette::WindowText, kLabelText);
}

void styleTextMessage(QLabel *message, TextStyle style)
{
    switch (style) {
    case TextStyle::Heading:
    case TextStyle::Brand:
        setColour(message, QPalette::WindowText, kHeadingText);
        setBold(message);
        break;
    case TextStyle::Readout:
        setColour(message, QPalette::WindowText, kReadoutText);
        setMonospace(message);
        break;
    case TextStyle::Status:
        setColour(message, QPalette::WindowText, kStatusText);
        setColour(message, QPalette::Window, kStatusBackground);
        setBold(message);
        break;
    case TextStyle::Scale:
        setColour(message, QPalette::WindowText, kScaleText);
        break;
    case TextStyle::Plain:
        break;
    }
}

void styleTextBox(QPlainTextEdit *box)
{
    box->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #ffffff; border: 1px solid #9aa4b1; }"));
}

} // namespace ui
