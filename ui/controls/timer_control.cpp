#include "ui/controls/timer_control.h"

#include <cmath>

#include "ui/tick_gate.h"

namespace ui
{

TimerControl::TimerControl(const ControlDefinition &definition, int panel, int id)
    : Control(definition, panel, id)
{
    QObject::connect(&timer_, &QTimer::timeout, this, &TimerControl::tick);
    if (definition.interval > 0.0) {
        timer_.setInterval(static_cast<int>(std::lround(definition.interval * 1000.0)));
        timer_.start();
    }
}

QWidget *TimerControl::makeBody(QWidget *)
{
    return nullptr;
}

void TimerControl::tick()
{
    if (!ticksDeliverable() || ticking_)
        return;
    ticking_ = true;
    raise(EVENT_TIMER_TICK);
    ticking_ = false;
}

void TimerControl::retire()
{
    timer_.stop();
    Control::retire();
}

} // namespace ui
