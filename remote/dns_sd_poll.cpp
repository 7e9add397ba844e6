/*
 * Lends Avahi's client library the Qt event loop through a table of plain functions. A watch is a
 * pair of socket notifiers, one for each direction, and a timeout is a single-shot timer; their
 * signals go through dispatch or expire to Avahi's callback. That callback may free the very
 * object it was called for, so freeing then only marks it, and the function that made the call
 * deletes it afterwards.
 */
#include "remote/dns_sd_poll.h"

#include <QSocketNotifier>
#include <QTimer>
#include <climits>
#include <memory>
#include <sys/time.h>

// Avahi declares these two and leaves them to the poll's maker.
struct AvahiWatch {
    int fd;
    AvahiWatchCallback callback;
    void *userdata;
    std::unique_ptr<QSocketNotifier> readable;
    std::unique_ptr<QSocketNotifier> writable;
    AvahiWatchEvent happened = AvahiWatchEvent(0); // while its callback runs
    bool dispatching = false;
    bool freed = false;
};

struct AvahiTimeout {
    AvahiTimeoutCallback callback;
    void *userdata;
    std::unique_ptr<QTimer> timer;
    bool dispatching = false;
    bool freed = false;
};

namespace remote
{
namespace
{

// An object freed while its own signal is being sent is deleted once the
// sending is over.
template <typename QtObject> void deleteWhenIdle(std::unique_ptr<QtObject> &object)
{
    // Disconnecting stops further signals at once, while deleteLater leaves the object alive until
    // control is back in the event loop. The release empties the pointer, so deleting the watch or
    // timeout later does not delete the Qt object a second time.
    object->disconnect();
    object.release()->deleteLater();
}

void dispatch(AvahiWatch *watch, AvahiWatchEvent event)
{
    watch->dispatching = true;
    watch->happened = event;
    watch->callback(watch, watch->fd, event, watch->userdata);
    watch->dispatching = false;
    watch->happened = AvahiWatchEvent(0);
    // The callback may have called watchFree, which leaves the structure standing while
    // dispatching is set. It is therefore still readable here, and this is the last use of it.
    if (watch->freed)
        delete watch;
}

void watchUpdate(AvahiWatch *watch, AvahiWatchEvent events)
{
    watch->readable->setEnabled(events & AVAHI_WATCH_IN);
    watch->writable->setEnabled(events & AVAHI_WATCH_OUT);
}

std::unique_ptr<QSocketNotifier> notifierFor(AvahiWatch *watch, QSocketNotifier::Type type,
                                             AvahiWatchEvent event)
{
    auto notifier = std::make_unique<QSocketNotifier>(watch->fd, type);
    // Each notifier reports its own direction only, so a socket ready both ways leads to two
    // callbacks with one event each.
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [watch, event] { dispatch(watch, event); });
    return notifier;
}

AvahiWatch *watchNew(const AvahiPoll *, int fd, AvahiWatchEvent events, AvahiWatchCallback callback,
                     void *userdata)
{
    // The structure comes first because the notifiers' handlers capture its address. A new
    // notifier may be enabled already, so watchUpdate then sets both to the events asked for.
    auto *watch = new AvahiWatch{fd, callback, userdata, nullptr, nullptr};
    watch->readable = notifierFor(watch, QSocketNotifier::Read, AVAHI_WATCH_IN);
    watch->writable = notifierFor(watch, QSocketNotifier::Write, AVAHI_WATCH_OUT);
    watchUpdate(watch, events);
    return watch;
}

AvahiWatchEvent watchGetEvents(AvahiWatch *watch)
{
    return watch->happened;
}

void watchFree(AvahiWatch *watch)
{
    if (!watch->dispatching) {
        delete watch;
        return;
    }
    deleteWhenIdle(watch->readable);
    deleteWhenIdle(watch->writable);
    watch->freed = true;
}

// Milliseconds from now until the absolute time, rounded up; 0 when it has passed.
int millisecondsUntil(const struct timeval &when)
{
    struct timeval now {
    };
    ::gettimeofday(&now, nullptr);
    // The microsecond difference may be negative and is made good by the seconds: from 10.9 s to
    // 12.1 s it is 2000000 - 800000 = 1200000, which gives 1200 ms.
    const int64_t ahead = int64_t(when.tv_sec - now.tv_sec) * 1000000 + int64_t(when.tv_usec - now.tv_usec);
    if (ahead <= 0)
        return 0;
    // Rounded up so that the timer does not fire ahead of the time asked: 1500 microseconds become
    // 2 ms. The result is held to INT_MAX because the timer takes an int.
    const int64_t milliseconds = (ahead + 999) / 1000;
    return milliseconds > INT_MAX ? INT_MAX : int(milliseconds);
}

void timeoutUpdate(AvahiTimeout *timeout, const struct timeval *when)
{
    // Starting a running timer sets it anew, and a null time disarms it. The timeout itself stays
    // and can be armed again, also from its own callback.
    if (when)
        timeout->timer->start(millisecondsUntil(*when));
    else
        timeout->timer->stop();
}

void expire(AvahiTimeout *timeout)
{
    timeout->dispatching = true;
    timeout->callback(timeout, timeout->userdata);
    timeout->dispatching = false;
    if (timeout->freed)
        delete timeout;
}

AvahiTimeout *timeoutNew(const AvahiPoll *, const struct timeval *when, AvahiTimeoutCallback callback,
                         void *userdata)
{
    auto *timeout = new AvahiTimeout{callback, userdata, std::make_unique<QTimer>()};
    timeout->timer->setSingleShot(true);
    // Qt's default coarse timers may fire some per cent early or late.
    timeout->timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timeout->timer.get(), &QTimer::timeout, [timeout] { expire(timeout); });
    timeoutUpdate(timeout, when);
    return timeout;
}

void timeoutFree(AvahiTimeout *timeout)
{
    if (!timeout->dispatching) {
        delete timeout;
        return;
    }
    deleteWhenIdle(timeout->timer);
    timeout->freed = true;
}

} // namespace

// The functions stand in the order of AvahiPoll's fields. The leading null is its user data, which
// none of them needs, since each watch and timeout carries its own state.
DnsSdPoll::DnsSdPoll()
    : api_{nullptr, watchNew, watchUpdate, watchGetEvents, watchFree, timeoutNew, timeoutUpdate, timeoutFree}
{
}

} // namespace remote
