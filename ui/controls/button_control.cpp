#include "ui/controls/button_control.h"

#include <QCheckBox>
#include <QPushButton>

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

// "&Quit" reads back as "Quit": an ampersand only marks the shortcut key,
// and a doubled one stands for one ampersand ("Save && Quit").
QString withoutMnemonic(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && ++i == text.size())
            break;
        plain += text[i];
    }
    return plain;
}

bool isTwoState(ControlKind kind)
{
    switch (kind) {
    case ControlKind::BinarySwitch:
    case ControlKind::Led:
    case ControlKind::CheckBox:
    case ControlKind::ToggleButton:
        return true;
    default:
        return false;
    }
}

} // namespace

ButtonControl::ButtonControl(const ControlDefinition &definition, int panel, int id)
    : Control(definition, panel, id), twoState_(isTwoState(definition.kind)),
      on_(twoState_ && definition.initialState != 0), caption_(QString::fromStdString(definition.label))
{
}

QWidget *ButtonControl::makeBody(QWidget *content)
{
    button_ = makeButton(definition(), content);
    if (!operable()) {
        button_->setAttribute(Qt::WA_TransparentForMouseEvents);
        button_->setFocusPolicy(Qt::NoFocus);
    }
    // A button without a size in its definition takes the size of the
    // caption it was defined with.
    if (definition().width <= 0 || definition().height <= 0)
        button_->adjustSize();
    if (captionIsLabel())
        button_->setText(caption_);
    if (twoState_)
        button_->setChecked(on_);
    QObject::connect(button_, &QAbstractButton::toggled, this, [this](bool on) { on_ = on; });
    QObject::connect(button_, &QAbstractButton::clicked, this, [this] {
        if (operable())
            raise(EVENT_COMMIT);
    });
    return button_;
}

bool ButtonControl::captionIsLabel() const
{
    return kind() != ControlKind::BinarySwitch && kind() != ControlKind::Led;
}

int ButtonControl::setValue(int value)
{
    if (!twoState_)
        return 0;
    on_ = value != 0;
    if (button_)
        button_->setChecked(on_);
    return 0;
}

int ButtonControl::value(int *value) const
{
    *value = on_ ? 1 : 0;
    return 0;
}

std::string ButtonControl::labelText() const
{
    if (!captionIsLabel())
        return Control::labelText();
    return withoutMnemonic(caption_).toStdString();
}

void ButtonControl::setLabelText(const std::string &text)
{
    if (!captionIsLabel()) {
        Control::setLabelText(text);
        return;
    }
    caption_ = QString::fromStdString(text);
    if (button_)
        button_->setText(caption_);
}

} // namespace ui
