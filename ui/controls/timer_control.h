// A timer: not drawn; ticks its callback every interval from the moment its
// panel is loaded, shown or hidden, unless timer callbacks are suspended. A
// tick that comes while the callback still runs (in a box it opened) is
// skipped: the callback is never entered twice.
#pragma once

#include <QTimer>

#include "ui/controls/control.h"

namespace ui
{

class TimerControl : public Control
{
  public:
    TimerControl(const ControlDefinition &definition, int panel, int id);

    // Delivers one tick, unless ticks are suspended or the last one still runs.
    void tick();
    void retire() override;

  protected:
    QWidget *makeBody(QWidget *content) override;

  private:
    QTimer timer_;
    bool ticking_ = false;
};

} // namespace ui
