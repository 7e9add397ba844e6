#include "ui/tick_gate.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>
#include <deque>

#include "ui/toolkit.h"
#include "ui/toolkit_testing.h"

namespace ui
{
namespace
{

bool suspended = false;
int openPopups = 0;
// Actions of other operators held back while a popup is open.
std::deque<std::function<void()>> heldActions;

// Runs the held actions in order, from the event loop once the popup's
// caller has returned; one that finds a popup open again waits once more.
void releaseHeldActions()
{
    QTimer::singleShot(0, [] {
        while (!heldActions.empty() && openPopups == 0) {
            const std::function<void()> action = std::move(heldActions.front());
            heldActions.pop_front();
            action();
        }
    });
}

} // namespace

bool ticksDeliverable()
{
    return !suspended && openPopups == 0;
}

PopupScope::PopupScope()
{
    ++openPopups;
}

PopupScope::~PopupScope()
{
    if (--openPopups == 0 && !heldActions.empty())
        releaseHeldActions();
}

void runBetweenEvents(std::function<void()> action)
{
    if (openPopups == 0 && heldActions.empty()) {
        action();
        return;
    }
    heldActions.push_back(std::move(action));
}

void runBetweenEventsFromAnyThread(std::function<void()> action)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    QMetaObject::invokeMethod(
        application, [action = std::move(action)]() mutable { runBetweenEvents(std::move(action)); },
        Qt::QueuedConnection);
}

void resetTickGate()
{
    suspended = false;
    heldActions.clear();
}

void suspendTimerCallbacks()
{
    suspended = true;
}

bool testing::timersSuspended()
{
    return suspended;
}

} // namespace ui
