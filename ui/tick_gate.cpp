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
int openPopups = 0;
// Actions of other operators held back while a popup is open.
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
