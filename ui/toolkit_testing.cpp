// The toolkit's seams for tests and tools.
#include "ui/toolkit_testing.h"

#include "ui/controls/timer_control.h"
#include "ui/load_failure.h"
#include "ui/panel.h"
#include "ui/panel_registry.h"
#include "ui/popups.h"
#include "ui/tick_gate.h"

namespace ui::testing
{
namespace
{

// A panel with its widgets built, for a test or tool that drives them.
Panel *builtPanel(int panel)
{
    Panel *owner = findPanel(panel);
    if (owner)
        owner->build();
    return owner;
}

} // namespace

void fireTimer(int panel, int control)
{
    const Panel *owner = findPanel(panel);
    if (auto *timer = owner ? dynamic_cast<TimerControl *>(owner->control(control)) : nullptr)
        timer->tick();
}

void resetToolkit()
{
    clearPanels();
    resetTickGate();
    resetPopupHandlers();
    clearLoadFailure();
    forgetEarlyQuit();
}

QWidget *panelWidget(int panel)
{
    return builtPanel(panel);
}

QWidget *controlWidget(int panel, int control)
{
    const Panel *owner = builtPanel(panel);
    const Control *found = owner ? owner->control(control) : nullptr;
    return found ? found->widget() : nullptr;
}

} // namespace ui::testing
