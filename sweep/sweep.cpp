/*
 * Holds the one sweep and its window, and connects them to the read-back, the limits and the menu.
 * Read-back results reach the run whether or not the window has been opened.
 */
#include "sweep/sweep.h"

#include <QPointer>

#include "src/app/readback_results.h"
#include "sweep/limit_response.h"
#include "sweep/sweep_testing.h"
#include "sweep/sweep_window.h"
#include "ui/toolkit.h"

namespace sweep
{
namespace
{

struct Sweep {
    SweepRun run;
    // Lives until the process ends, like the application object; tests discard it.
    QPointer<SweepWindow> window;
    bool listening = false;
};

Sweep &state()
{
    static Sweep instance;
    return instance;
}

} // namespace

SweepRun &theSweep()
{
    return state().run;
}

SweepWindow *testing::window()
{
    return state().window.data();
}

void testing::reset()
{
    Sweep &s = state();
    // The window works on the run, so it goes first; the QPointer then turns null.
    delete s.window.data();
    s.run.reset();
    s.listening = false;
}

} // namespace sweep

using namespace sweep;

void startSweep()
{
    Sweep &s = state();
    // A second call must not add another listener, or the run would receive each result twice.
    if (!s.listening) {
        addReadbackListener([](const ReadbackResult &result) { theSweep().receive(result); });
        s.listening = true;
    }
    answerLimits();
    ui::registerMenuCallback("open_sweep_window", open_sweep_window);
}

void open_sweep_window(int, int, void *, int)
{
    Sweep &s = state();
    if (!s.window)
        s.window = new SweepWindow(s.run);
    s.window->show();
    s.window->raise();
    s.window->activateWindow();
}
