// Avahi's poll interface on the Qt event loop: watches report what their
// descriptor is ready for, timeouts fire once at their time, and either may
// be changed or freed from its own callback. Then Avahi's client library on
// it: with no bus to reach, the announcer says so in one line and goes on.
#include <QCoreApplication>
#include <algorithm>
#include <avahi-common/timeval.h>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>

#include "remote/dns_sd_announcer.h"
#include "remote/dns_sd_poll.h"

namespace
{

// Enough turns of the event loop for a due notifier or timer to be delivered.
constexpr int kLoopTurns = 20;

void turnTheLoop()
{
    for (int turn = 0; turn < kLoopTurns; ++turn)
        QCoreApplication::processEvents();
}

struct Pipe {
    Pipe() { EXPECT_EQ(::pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0); }
    ~Pipe()
    {
        ::close(ends[0]);
        ::close(ends[1]);
    }
    void put() { EXPECT_EQ(::write(ends[1], "x", 1), 1); }
    int ends[2];
};

// What a callback saw, and what it does to its watch or timeout.
struct Calls {
    enum class Then { Nothing, Free, Disable, Rearm };
    Then then = Then::Nothing;
    int count = 0;
    AvahiWatchEvent event = AvahiWatchEvent(0);
    AvahiWatchEvent reported = AvahiWatchEvent(0);
    const AvahiPoll *api = nullptr;
};

void onWatch(AvahiWatch *watch, int, AvahiWatchEvent event, void *userdata)
{
    auto *calls = static_cast<Calls *>(userdata);
    ++calls->count;
    calls->event = event;
    calls->reported = calls->api->watch_get_events(watch);
    if (calls->then == Calls::Then::Free)
        calls->api->watch_free(watch);
    if (calls->then == Calls::Then::Disable)
        calls->api->watch_update(watch, AvahiWatchEvent(0));
}

void onTimeout(AvahiTimeout *timeout, void *userdata)
{
    auto *calls = static_cast<Calls *>(userdata);
    ++calls->count;
    if (calls->then == Calls::Then::Free)
        calls->api->timeout_free(timeout);
    if (calls->then == Calls::Then::Rearm && calls->count < 3) {
        struct timeval now;
        calls->api->timeout_update(timeout, avahi_elapse_time(&now, 0, 0));
    }
}

class DnsSdPollTest : public ::testing::Test
{
  protected:
    DnsSdPollTest() { calls.api = api; }
    struct timeval past()
    {
        struct timeval when;
        avahi_elapse_time(&when, 0, 0);
        when.tv_sec -= 1;
        return when;
    }

    remote::DnsSdPoll poll;
    const AvahiPoll *api = poll.api();
    Calls calls;
};

TEST_F(DnsSdPollTest, AWatchReportsReadyDescriptorsForTheEventsItWaitsFor)
{
    Pipe pipe;
    AvahiWatch *reading = api->watch_new(api, pipe.ends[0], AVAHI_WATCH_IN, onWatch, &calls);
    turnTheLoop();
    EXPECT_EQ(calls.count, 0); // nothing to read yet

    pipe.put();
    turnTheLoop();
    EXPECT_GT(calls.count, 0);
    EXPECT_EQ(calls.event, AVAHI_WATCH_IN);
    EXPECT_EQ(calls.reported, AVAHI_WATCH_IN);
    EXPECT_EQ(api->watch_get_events(reading), 0); // only while its callback runs

    api->watch_update(reading, AvahiWatchEvent(0));
    calls.count = 0;
    turnTheLoop();
    EXPECT_EQ(calls.count, 0); // still readable, no longer watched
    api->watch_update(reading, AVAHI_WATCH_IN);
    turnTheLoop();
    EXPECT_GT(calls.count, 0);
    api->watch_free(reading);

    Calls writes;
    writes.api = api;
    AvahiWatch *writing = api->watch_new(api, pipe.ends[1], AVAHI_WATCH_OUT, onWatch, &writes);
    turnTheLoop();
    EXPECT_GT(writes.count, 0);
    EXPECT_EQ(writes.event, AVAHI_WATCH_OUT);
    api->watch_free(writing);
}

TEST_F(DnsSdPollTest, AWatchFreedOrDisabledInItsOwnCallbackIsCalledNoMore)
{
    for (const Calls::Then then : {Calls::Then::Free, Calls::Then::Disable}) {
        Pipe pipe;
        pipe.put();
        calls.count = 0;
        calls.then = then;
        AvahiWatch *watch = api->watch_new(api, pipe.ends[0], AVAHI_WATCH_IN, onWatch, &calls);
        turnTheLoop();
        EXPECT_EQ(calls.count, 1);
        if (then == Calls::Then::Disable)
            api->watch_free(watch);
    }
}

TEST_F(DnsSdPollTest, ATimeoutFiresOnceAtItsTimeAndNeverWithoutOne)
{
    const struct timeval due = past();
    AvahiTimeout *expired = api->timeout_new(api, &due, onTimeout, &calls);
    turnTheLoop();
    EXPECT_EQ(calls.count, 1);

    struct timeval later;
    api->timeout_update(expired, avahi_elapse_time(&later, 60000, 0));
    turnTheLoop();
    EXPECT_EQ(calls.count, 1); // a minute ahead
    api->timeout_update(expired, &due);
    api->timeout_update(expired, nullptr);
    turnTheLoop();
    EXPECT_EQ(calls.count, 1); // disabled before it was due
    api->timeout_free(expired);

    Calls never;
    never.api = api;
    api->timeout_free(api->timeout_new(api, nullptr, onTimeout, &never));
    AvahiTimeout *disabled = api->timeout_new(api, nullptr, onTimeout, &never);
    turnTheLoop();
    EXPECT_EQ(never.count, 0);
    api->timeout_free(disabled);
}

TEST_F(DnsSdPollTest, ATimeoutRearmedOrFreedInItsOwnCallbackDoesAsTold)
{
    const struct timeval due = past();
    calls.then = Calls::Then::Rearm;
    AvahiTimeout *rearmed = api->timeout_new(api, &due, onTimeout, &calls);
    turnTheLoop();
    EXPECT_EQ(calls.count, 3); // rearmed twice
    api->timeout_free(rearmed);

    Calls freed;
    freed.api = api;
    freed.then = Calls::Then::Free;
    api->timeout_new(api, &due, onTimeout, &freed);
    turnTheLoop();
    EXPECT_EQ(freed.count, 1);
}

// The system bus replaced by one that is not there, for one test.
class UnreachableBus
{
  public:
    UnreachableBus()
    {
        if (const char *value = std::getenv(kVariable))
            saved_ = value;
        ::setenv(kVariable, "unix:path=/nonexistent/vorx-test-bus", 1);
    }
    ~UnreachableBus()
    {
        if (saved_)
            ::setenv(kVariable, saved_->c_str(), 1);
        else
            ::unsetenv(kVariable);
    }

  private:
    static constexpr const char *kVariable = "DBUS_SYSTEM_BUS_ADDRESS";
    std::optional<std::string> saved_;
};

TEST_F(DnsSdPollTest, WithoutAnAvahiDaemonTheAnnouncerSaysSoInOneLineAndGoesOn)
{
    const UnreachableBus bus;
    testing::internal::CaptureStderr();
    {
        remote::DnsSdAnnouncer announcer({-1, -1, 5025}, [] {
            return remote::InstrumentIdentity{"VORXLABS", "VORX_4270-EV", "A1", "1.0.9"};
        });
        turnTheLoop();
        announcer.followIdentity();
        turnTheLoop();
    }
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(told.rfind("vorx-control: no Avahi daemon to announce port 5025 on the network (", 0), 0)
        << told;
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
}

} // namespace
