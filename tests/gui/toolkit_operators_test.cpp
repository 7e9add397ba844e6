// Operators beside the person: operating a control raises the commit the
// person's action raises, unless the person could not act on it now; their
// actions go on while a popup is open but never cut into one another; the
// person's own events can be observed.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <future>
#include <thread>

#include "tests/gui/toolkit_fixture.h"

namespace
{

class ToolkitOperatorsTest : public ToolkitTest
{
  protected:
    void TearDown() override
    {
        ui::setOperatorActionObserver({});
        ToolkitTest::TearDown();
    }
};

TEST_F(ToolkitOperatorsTest, OperatingSetsTheValueAndRaisesACommit)
{
    const int main = loadRecording(uir::PANELMAIN, PANELMAIN_NUM_VTH);
    ui::setCtrlCallback(main, PANELMAIN_RING_INV1, recordEvent);
    EXPECT_EQ(ui::operateCtrl(main, PANELMAIN_NUM_VTH, -1.5), 0);
    EXPECT_EQ(ui::operateCtrl(main, PANELMAIN_RING_INV1, 1), 0);
    EXPECT_EQ(recordedEvents(),
              (std::vector<RecordedEvent>{{main, PANELMAIN_NUM_VTH, ui::EVENT_COMMIT, 0},
                                          {main, PANELMAIN_RING_INV1, ui::EVENT_COMMIT, 0}}));
    double vth = 0.0;
    int inv1 = 0;
    ui::getCtrlVal(main, PANELMAIN_NUM_VTH, &vth);
    ui::getCtrlVal(main, PANELMAIN_RING_INV1, &inv1);
    EXPECT_EQ(vth, -1.5);
    EXPECT_EQ(inv1, 1);
}

TEST_F(ToolkitOperatorsTest, WhatThePersonCannotOperateNowIsRefusedWithoutAnEvent)
{
    const int main = loadRecording(uir::PANELMAIN, PANELMAIN_NUM_TUNE1_INDICATOR);
    for (const int control : {PANELMAIN_NUM_VTH, PANELMAIN_NUM_XADJ, PANELMAIN_NUM_AMPLADJ})
        ui::setCtrlCallback(main, control, recordEvent);
    ui::setCtrlAttribute(main, PANELMAIN_NUM_XADJ, ui::ATTR_DIMMED, 1);
    ui::setCtrlAttribute(main, PANELMAIN_NUM_AMPLADJ, ui::ATTR_VISIBLE, 0);
    EXPECT_EQ(ui::operateCtrl(main, PANELMAIN_NUM_TUNE1_INDICATOR, 0.1), ui::kOperationRefused);
    EXPECT_EQ(ui::operateCtrl(main, PANELMAIN_NUM_XADJ, 1.0), ui::kOperationRefused);
    EXPECT_EQ(ui::operateCtrl(main, PANELMAIN_NUM_AMPLADJ, -1.0), ui::kOperationRefused);
    ui::setPanelAttribute(main, ui::ATTR_PANEL_DIMMED, 1);
    EXPECT_EQ(ui::operateCtrl(main, PANELMAIN_NUM_VTH, -1.0), ui::kOperationRefused);
    EXPECT_EQ(ui::operateCtrl(main, 999, -1.0), -1);
    EXPECT_TRUE(recordedEvents().empty());
    double xadj = 0.0;
    ui::getCtrlVal(main, PANELMAIN_NUM_XADJ, &xadj);
    EXPECT_EQ(xadj, -2.0);
}

TEST_F(ToolkitOperatorsTest, TheDefaultValueIsTheOneAtLoad)
{
    const int main = load(uir::PANELMAIN);
    ui::setCtrlVal(main, PANELMAIN_NUM_TUNE4, 0.3);
    ui::setCtrlVal(main, PANELMAIN_CH11_AN, 0);
    double tune4 = 0.0;
    double ch11 = 0.0;
    ui::getCtrlAttribute(main, PANELMAIN_NUM_TUNE4, ui::ATTR_DFLT_VALUE, &tune4);
    ui::getCtrlAttribute(main, PANELMAIN_CH11_AN, ui::ATTR_DFLT_VALUE, &ch11);
    EXPECT_EQ(tune4, 0.09);
    EXPECT_EQ(ch11, 1.0);
    EXPECT_LT(ui::setCtrlAttribute(main, PANELMAIN_NUM_TUNE4, ui::ATTR_DFLT_VALUE, 0.2), 0);
}

TEST_F(ToolkitOperatorsTest, AnActionRunsWhileAPopupIsOpen)
{
    std::vector<std::string> happened;
    ui::testing::setMessageHandler([&happened](const std::string &, const std::string &) {
        ui::runBetweenEvents([&happened] { happened.push_back("action"); });
        happened.push_back("popup closes");
    });
    ui::messagePopup("Title", "Text");
    EXPECT_EQ(happened, (std::vector<std::string>{"action", "popup closes"}));
}

// An action that opens a box is not cut into by the actions that come while
// the box is open: they run after it, in order, from the event loop.
TEST_F(ToolkitOperatorsTest, ActionsThatComeWhileAnActionHasABoxOpenRunAfterItInOrder)
{
    std::vector<int> order;
    ui::testing::setMessageHandler([&order](const std::string &, const std::string &) {
        ui::runBetweenEvents([&order] { order.push_back(2); });
        ui::runBetweenEvents([&order] { order.push_back(3); });
    });
    ui::runBetweenEvents([&order] {
        ui::messagePopup("Title", "Text");
        order.push_back(1);
    });
    ui::runBetweenEvents([&order] { order.push_back(4); }); // after the held ones
    EXPECT_EQ(order, std::vector<int>{1});
    ASSERT_TRUE(QTest::qWaitFor([&order] { return order.size() == 4; }, 5000));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    ui::runBetweenEvents([&order] { order.push_back(5); });
    EXPECT_EQ(order.back(), 5); // at once again
}

// The handing thread stays alive until the last action has run, so that only
// the hand-over itself orders what it wrote before what this thread reads.
TEST_F(ToolkitOperatorsTest, ActionsHandedOverByAnotherThreadRunOnThisOneInOrder)
{
    std::vector<int> order;
    std::vector<std::thread::id> ranOn;
    std::promise<void> lastRan;
    std::thread other([&] {
        for (int step = 1; step <= 3; ++step)
            ui::runBetweenEventsFromAnyThread([&, step] {
                order.push_back(step);
                ranOn.push_back(std::this_thread::get_id());
                if (step == 3)
                    lastRan.set_value();
            });
        lastRan.get_future().wait();
    });
    bool timedOut = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&timedOut] { timedOut = true; });
    deadline.start(5000);
    while (order.size() < 3 && !timedOut)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (timedOut)
        lastRan.set_value();
    other.join();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ranOn, std::vector<std::thread::id>(3, std::this_thread::get_id()));
}

TEST_F(ToolkitOperatorsTest, ThePersonsEventsAreObservedButNotOperationsNorTicks)
{
    const int main = load(uir::PANELMAIN);
    std::vector<RecordedEvent> observed;
    ui::setOperatorActionObserver([&observed](int panel, int control, int event) {
        observed.push_back({panel, control, event, 0});
    });
    ui::displayPanel(main);
    QWidget *inv1 = ui::testing::controlWidget(main, PANELMAIN_RING_INV1);
    ASSERT_NE(inv1, nullptr);
    QTest::mouseClick(inv1, Qt::LeftButton);
    ui::operateCtrl(main, PANELMAIN_RING_INV2, 1);
    ui::testing::fireTimer(main, PANELMAIN_TIMER);
    EXPECT_EQ(observed, (std::vector<RecordedEvent>{{main, PANELMAIN_RING_INV1, ui::EVENT_COMMIT, 0}}));
}

} // namespace
