// The link's backlog: the expected link time of the jobs handed over and not
// yet run, and the waits of the operators that must not outrun it.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

// A queued apply is replaced, not added to, by the next apply of its control,
// so it does not hold the operators back; once it runs it counts.
TEST(LinkBacklog, AQueuedApplyDoesNotCountUntilItRuns)
{
    auto held = std::make_unique<HeldLink>();
    const usblink::Supersede apply{7, 1u << 3};
    usblink::submit([] {}, apply, 300);
    EXPECT_FALSE(usblink::backlogOverBound());
    std::promise<void> started, release;
    usblink::submit([&] {
        started.set_value();
        release.get_future().wait();
    });
    usblink::submit([] {}, apply, 300); // replaces the first
    usblink::submit([] {}, {}, 260);
    EXPECT_TRUE(usblink::backlogOverBound()) << "work no apply replaces counts";
    held->release();
    started.get_future().wait(); // the second holding job runs; what is behind it still counts
    EXPECT_TRUE(usblink::backlogOverBound());
    release.set_value();
    held.reset();
    EXPECT_FALSE(usblink::backlogOverBound());
}

// Three controls applied in turn, as a script sweeping three sliders sends
// them: the link keeps one apply per control, the newest, each after what
// was queued before it, so a target loaded by two controls ends as set last.
TEST(LinkBacklog, InterleavedAppliesKeepTheNewestOfEachControlInTheOrderTheyCame)
{
    std::vector<std::string> ran;
    {
        HeldLink held;
        const usblink::Supersede tap{1, 1u << 3 | 1u << 17}, vth{2, 1u << 4},
            amplitude{3, 1u << 5 | 1u << 17};
        const auto apply = [&ran](const usblink::Supersede &control, std::string name) {
            usblink::submit([&ran, name = std::move(name)] { ran.push_back(name); }, control, 70);
        };
        for (int round = 0; round < 100; ++round) {
            apply(tap, "tap" + std::to_string(round));
            apply(vth, "vth" + std::to_string(round));
            apply(amplitude, "amplitude" + std::to_string(round));
        }
        EXPECT_FALSE(usblink::backlogOverBound()) << "three applies queued, not three hundred";
        usblink::submit([&ran] { ran.push_back("read"); });
        apply(tap, "tap100");
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"vth99", "amplitude99", "read", "tap100"}));
}

// An older apply that loads a target the newer one does not (the DAC set-up
// that only the first write sends) is kept.
TEST(LinkBacklog, AnApplyThatLoadsLessKeepsTheOlderOne)
{
    std::vector<int> ran;
    {
        HeldLink held;
        usblink::submit([&ran] { ran.push_back(1); }, {7, 1u << 3 | 1u << 16}, 10);
        usblink::submit([&ran] { ran.push_back(2); }, {7, 1u << 3}, 10);
        usblink::submit([&ran] { ran.push_back(3); }, {7, 1u << 3}, 10);
    }
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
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
