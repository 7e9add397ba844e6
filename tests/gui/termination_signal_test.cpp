// A termination signal that comes before the program can act on it (early in
// the start-up) is kept, not fatal, and reaches the handler once the loop runs.
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

#include "ui/ending_requests.h"

namespace
{

int handled = 0;

TEST(TerminationSignals, ASignalCaughtBeforeTheHandlerIsSetReachesItOnceTheLoopRuns)
{
    handled = 0;
    ui::catchTerminationSignals();
    ASSERT_EQ(std::raise(SIGTERM), 0); // the process lives on
    ui::onTerminationSignal([] { ++handled; });
    EXPECT_TRUE(QTest::qWaitFor([] { return handled == 1; }, 5000));
    ASSERT_EQ(std::raise(SIGHUP), 0);
    EXPECT_TRUE(QTest::qWaitFor([] { return handled == 2; }, 5000));
    ui::onTerminationSignal([] {});
}

} // namespace
