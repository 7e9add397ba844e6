#include "ui/controls/text_control.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "ui/panel_style.h"

namespace ui
{
namespace
{

// The index of the space right before a scale's second mark (a space followed
// by a non-space); -1 when there is no second mark.
qsizetype spaceBeforeSecondMark(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i].isSpace() && !text[i + 1].isSpace())
            return i;
    return -1;
}

// Spreads the marks of a scale ("0/8   1/8 ...", marks an equal number of
// characters apart) so that neighbouring marks start markPitch pixels apart.
void spreadScale(QLabel *scale, int markPitch)
{
    const QString text = scale->text();
    const qsizetype second = spaceBeforeSecondMark(text);
    if (second < 0 || markPitch <= 0)
        return;
    const QString group = text.left(second + 1);
    QFont font = scale->font();
    const double natural = QFontMetricsF(font).horizontalAdvance(group);
    font.setLetterSpacing(QFont::AbsoluteSpacing, (markPitch - natural) / static_cast<double>(group.size()));
    scale->setFont(font);
}

QWidget *makeText(const ControlDefinition &definition, bool operable, QWidget *content)
{
    const QString text = QString::fromStdString(definition.text);
    switch (definition.kind) {
    case ControlKind::String: {
        auto *line = new QLineEdit(text, content);
        line->setReadOnly(!operable);
        line->setFocusPolicy(operable ? Qt::StrongFocus : Qt::NoFocus);
        return line;
    }
    case ControlKind::TextBox: {
        auto *box = new QPlainTextEdit(text, content);
        box->setReadOnly(true);
        styleTextBox(box);
        box->setFocusPolicy(Qt::NoFocus);
        return box;
    }
    default: {
        auto *message = new QLabel(text, content);
        styleTextMessage(message, definition.textStyle);
        message->setAttribute(Qt::WA_TransparentForMouseEvents);
        message->setAutoFillBackground(definition.textStyle == TextStyle::Status);
        if (definition.textStyle == TextStyle::Scale) {
            message->ensurePolished();
            spreadScale(message, definition.markPitch);
        }
        if (definition.width <= 0 || definition.height <= 0)
            message->adjustSize();
        return message;
    }
    }
}

} // namespace

TextControl::TextControl(const ControlDefinition &definition, int panel, int id)
    : Control(definition, panel, id), text_(QString::fromStdString(definition.text))
{
}

QWidget *TextControl::makeBody(QWidget *content)
{
    // Made with the definition's text, which gives a text message its size.
    view_ = makeText(definition(), operable(), content);
    if (auto *line = qobject_cast<QLineEdit *>(view_)) {
        QObject::connect(line, &QLineEdit::textChanged, this, [this](const QString &text) { text_ = text; });
        QObject::connect(line, &QLineEdit::returnPressed, this, [this] {
            if (operable())
                raise(EVENT_COMMIT);
        });
    }
    if (textSet_)
        showText();
    return view_;
}

void TextControl::showText()
{
    if (auto *line = qobject_cast<QLineEdit *>(view_)) {
        line->setText(text_);
        line->setCursorPosition(0);
        text_ = line->text();
    } else if (auto *box = qobject_cast<QPlainTextEdit *>(view_)) {
        box->setPlainText(text_);
    } else {
        static_cast<QLabel *>(view_)->setText(text_);
    }
}

int TextControl::setValue(const std::string &value)
{
    text_ = QString::fromStdString(value);
    textSet_ = true;
    if (view_)
        showText();
    return 0;
}

int TextControl::value(std::string *value) const
{
    *value = text_.toStdString();
    return 0;
}

std::string TextControl::labelText() const
{
    if (kind() != ControlKind::TextMessage)
        return Control::labelText();
    std::string text;
    value(&text);
    return text;
}

void TextControl::setLabelText(const std::string &text)
{
    if (kind() != ControlKind::TextMessage) {
        Control::setLabelText(text);
        return;
    }
    setValue(text);
}

} // namespace ui
