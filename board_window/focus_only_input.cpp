#include "board_window/focus_only_input.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWheelEvent>
#include <QWidget>

namespace board_window
{
namespace
{

// Hands a wheel turned over an input without the focus to the input's
// parent, from where it goes up to the window's scrolling area.
class WheelPassedOn : public QObject
{
  public:
    explicit WheelPassedOn(QWidget *input) : QObject(input), input_(input)
    {
        input->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != input_ || event->type() != QEvent::Wheel || input_->hasFocus())
            return false;
        if (QWidget *parent = input_->parentWidget()) {
            const auto *wheel = static_cast<const QWheelEvent *>(event);
            QWheelEvent passed(parent->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                               wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                               wheel->phase(), wheel->inverted());
            QCoreApplication::sendEvent(parent, &passed);
        }
        return true;
    }

  private:
    QWidget *input_;
};

} // namespace

void changeOnlyWithFocus(QWidget *input)
{
    input->setFocusPolicy(Qt::StrongFocus);
    new WheelPassedOn(input);
}

} // namespace board_window
