#include "ui/tick_gate.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>
#include <deque>
#include <mutex>

#include "ui/toolkit.h"
#include "ui/toolkit_testing.h"

namespace ui
{
namespace
{

bool suspended = false;
// Whether an operator's action is running; the actions that come meanwhile
// wait, in order.
bool actionRunning = false;
std::deque<std::function<void()>> heldActions;
// Actions other threads hand over, until the user-interface thread takes
// them. They cross here, behind a mutex of ours, and not inside Qt's posted
// event, which only wakes the taker: a thread checker sees this hand-over.
std::mutex handedOverMutex;
std::deque<std::function<void()>> handedOver;

void runHandedOverActions();

// Takes the handed-over actions on the user-interface thread. It is woken
// by the name of its method, so that the event that carries the wake-up is
// made, read and freed by Qt alone; and it is made before main(), on the
// thread that becomes the user-interface thread, so that no other thread
// has touched it.
class HandOverReceiver : public QObject
{
    Q_OBJECT

  public:
    Q_INVOKABLE void take() { runHandedOverActions(); }
};

HandOverReceiver handOverReceiver;

void runAction(const std::function<void()> &action);

// Runs the held actions in order, from the event loop once the action that
// held them has returned.
void releaseHeldActions()
{
    QTimer::singleShot(0, [] {
        while (!heldActions.empty() && !actionRunning) {
            const std::function<void()> action = std::move(heldActions.front());
            heldActions.pop_front();
            runAction(action);
        }
    });
}

void runAction(const std::function<void()> &action)
{
    actionRunning = true;
    action();
    actionRunning = false;
    if (!heldActions.empty())
        releaseHeldActions();
}

void runHandedOverActions()
{
    for (;;) {
        std::function<void()> action;
        {
            const std::lock_guard lock(handedOverMutex);
            if (handedOver.empty())
                return;
            action = std::move(handedOver.front());
            handedOver.pop_front();
        }
        runBetweenEvents(std::move(action));
    }
}

} // namespace

bool ticksDeliverable()
{
    return !suspended;
}

void runBetweenEvents(std::function<void()> action)
{
    if (!actionRunning && heldActions.empty()) {
        runAction(action);
        return;
    }
    heldActions.push_back(std::move(action));
}

void runBetweenEventsFromAnyThread(std::function<void()> action)
{
    if (!QCoreApplication::instance())
        return;
    {
        const std::lock_guard lock(handedOverMutex);
        handedOver.push_back(std::move(action));
    }
    QMetaObject::invokeMethod(&handOverReceiver, "take", Qt::QueuedConnection);
}

void resetTickGate()
{
    suspended = false;
    actionRunning = false;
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

#include "tick_gate.moc"
