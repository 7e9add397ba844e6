// The link's backlog: the expected link time of the jobs handed over and not
// yet run, and the waits of the operators that must not outrun it.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

#include "src/link_thread.h"

namespace
{

// Holds the link thread inside a job until released, so that what is
// submitted behind it stays queued.
class HeldLink
{
  public:
    HeldLink()
    {
        usblink::submit([this] {
            started_.set_value();
            release_.get_future().wait();
        });
        started_.get_future().wait();
    }
    ~HeldLink()
    {
        release();
        usblink::settle();
    }
    void release()
    {
        if (!released_.exchange(true))
            release_.set_value();
    }

  private:
    std::promise<void> started_;
    std::promise<void> release_;
    std::atomic<bool> released_{false};
};

TEST(LinkBacklog, CountsTheExpectedTimeOfTheQueuedJobsUntilTheyHaveRun)
{
    HeldLink held;
    usblink::submit([] {}, {}, usblink::kBacklogBound);
    EXPECT_FALSE(usblink::backlogOverBound()) << "up to the bound is within it";
    usblink::submit([] {}, {}, 1);
    EXPECT_TRUE(usblink::backlogOverBound());
    held.release();
    usblink::settle();
    EXPECT_FALSE(usblink::backlogOverBound());
}

TEST(LinkBacklog, AReplacedApplyNoLongerCounts)
{
    HeldLink held;
    const usblink::Supersede apply{7, 1u << 3};
    usblink::submit([] {}, apply, 200);
    usblink::submit([] {}, apply, 200);
    EXPECT_FALSE(usblink::backlogOverBound()) << "the second apply replaced the first";
    usblink::submit([] {}, {}, 100);
    EXPECT_TRUE(usblink::backlogOverBound());
}

TEST(LinkBacklog, AWaiterRunsOnceTheLinkHasCaughtUpAndAtOnceWhenItIsWithin)
{
    int ranWithin = 0;
    usblink::whenBacklogWithinBound([&ranWithin] { ++ranWithin; });
    EXPECT_EQ(ranWithin, 1);

    HeldLink held;
    usblink::submit([] {}, {}, 1000);
    int ranAfter = 0;
    usblink::whenBacklogWithinBound([&ranAfter] { ++ranAfter; });
    usblink::runCompletions();
    EXPECT_EQ(ranAfter, 0) << "the link is still behind";
    held.release();
    usblink::settle();
    EXPECT_EQ(ranAfter, 1);
}

TEST(LinkBacklog, AMacroWaitsForTheLinkToCatchUp)
{
    auto held = std::make_unique<HeldLink>();
    usblink::submit([] {}, {}, 1000);
    std::atomic<bool> waited{false};
    std::thread macro([&waited] {
        usblink::waitForBacklogWithinBound();
        waited = true;
    });
    EXPECT_FALSE(waited);
    held->release();
    macro.join();
    EXPECT_TRUE(waited);
    held.reset();
}

} // namespace
