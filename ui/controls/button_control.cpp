#include "ui/controls/button_control.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>

#include "ui/widgets/binary_switch.h"
#include "ui/widgets/led.h"
#include "ui/widgets/picture_button.h"

namespace ui
{
namespace
{

const QColor kLedColor(0x2e, 0xe0, 0x4a);

QAbstractButton *makeButton(const ControlDefinition &definition, QWidget *content)
{
    const QString label = QString::fromStdString(definition.label);
    switch (definition.kind) {
    case ControlKind::BinarySwitch:
        return new BinarySwitch(QString::fromStdString(definition.offText),
                                QString::fromStdString(definition.onText), content);
    case ControlKind::Led:
        return new Led(kLedColor, content);
    case ControlKind::CheckBox:
        return new QCheckBox(label, content);
    case ControlKind::PictureButton:
        return new PictureButton(QString::fromStdString(definition.picture), label, content);
    case ControlKind::ToggleButton: {
        auto *button = new QPushButton(label, content);
        button->setCheckable(true);
        return button;
    }
    default:
        return new QPushButton(label, content);
    }
}

// "&Quit" reads back as "Quit": the ampersand only marks the shortcut key.
QString withoutMnemonic(QString text)
{
    static const QRegularExpression single("&(?!&)");
    text.remove(single);
    return text;
}

} // namespace

ButtonControl::ButtonControl(const ControlDefinition &definition, int panel, int id, QWidget *content)
    : Control(definition, panel, id), button_(makeButton(definition, content))
{
    if (button_->isCheckable())
        button_->setChecked(definition.initialState != 0);
    if (!operable()) {
        button_->setAttribute(Qt::WA_TransparentForMouseEvents);
        button_->setFocusPolicy(Qt::NoFocus);
    }
    QObject::connect(button_, &QAbstractButton::clicked, this, [this] {
        if (operable())
            raise(EVENT_COMMIT);
    });
    if (definition.width <= 0 || definition.height <= 0)
        button_->adjustSize();
    attachBody(button_, definition);
}

bool ButtonControl::captionIsLabel() const
{
    return kind() != ControlKind::BinarySwitch && kind() != ControlKind::Led;
}

int ButtonControl::setValue(int value)
{
    if (button_->isCheckable())
        button_->setChecked(value != 0);
    return 0;
}

int ButtonControl::value(int *value) const
{
    *value = button_->isChecked() ? 1 : 0;
    return 0;
}

std::string ButtonControl::labelText() const
{
    if (!captionIsLabel())
        return Control::labelText();
    return withoutMnemonic(button_->text()).toStdString();
}

void ButtonControl::setLabelText(const std::string &text)
{
    if (!captionIsLabel()) {
        Control::setLabelText(text);
        return;
    }
    button_->setText(QString::fromStdString(text));
}

} // namespace ui
