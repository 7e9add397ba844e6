#include "ui/controls/text_control.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include "ui/panel_style.h"

namespace ui
{
namespace
{

// Spreads the marks of a scale ("0/8   1/8 ...", marks an equal number of
// characters apart) so that neighbouring marks start markPitch pixels apart.
void spreadScale(QLabel *scale, int markPitch)
{
    const QString text = scale->text();
    const qsizetype second = text.indexOf(QRegularExpression("\\s\\S"));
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
        box->setFocusPolicy(Qt::NoFocus);
        return box;
    }
    default: {
        auto *message = new QLabel(text, content);
        message->setObjectName(textStyleName(definition.textStyle));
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

TextControl::TextControl(const ControlDefinition &definition, int panel, int id, QWidget *content)
    : Control(definition, panel, id), text_(makeText(definition, operable(), content))
{
    if (auto *line = qobject_cast<QLineEdit *>(text_))
        QObject::connect(line, &QLineEdit::returnPressed, this, [this] {
            if (operable())
                raise(EVENT_COMMIT);
        });
    attachBody(text_, definition);
}

int TextControl::setValue(const std::string &value)
{
    const QString text = QString::fromStdString(value);
    if (auto *line = qobject_cast<QLineEdit *>(text_)) {
        line->setText(text);
        line->setCursorPosition(0);
    } else if (auto *box = qobject_cast<QPlainTextEdit *>(text_)) {
        box->setPlainText(text);
    } else {
        static_cast<QLabel *>(text_)->setText(text);
    }
    return 0;
}

int TextControl::value(std::string *value) const
{
    if (auto *line = qobject_cast<QLineEdit *>(text_))
        *value = line->text().toStdString();
    else if (auto *box = qobject_cast<QPlainTextEdit *>(text_))
        *value = box->toPlainText().toStdString();
    else
        *value = static_cast<QLabel *>(text_)->text().toStdString();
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
