// A timer: not drawn; ticks its callback every interval from the moment its
// panel is loaded, shown or hidden, unless timer callbacks are held back.
#pragma once

#include <QTimer>

#include "ui/controls/control.h"

namespace ui
{

class TimerControl : public Control
{
  public:
    TimerControl(const ControlDefinition &definition, int panel, int id);

    // Delivers one tick, unless ticks are suspended or held back.
    void tick();
    void retire() override;

  protected:
    QWidget *makeBody(QWidget *content) override;

  private:
    QTimer timer_;
};

} // namespace ui
