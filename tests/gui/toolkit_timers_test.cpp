// Timer ticks, their suspension, the popups that stop none of them, and the
// delay.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "tests/gui/toolkit_fixture.h"

namespace
{

class ToolkitTimersTest : public ToolkitTest
{
};

TEST_F(ToolkitTimersTest, ATimerTicksItsCallbackShownOrHidden)
{
    const int main = loadRecording(uir::PANELMAIN, PANELMAIN_TIMER);
    const int raw = loadRecording(uir::RAW, RAW_CMD_ADC);
    ui::testing::fireTimer(main, PANELMAIN_TIMER);
    ui::displayPanel(raw);
    ui::testing::fireTimer(raw, RAW_CMD_ADC);
    const std::vector<RecordedEvent> expected = {{main, PANELMAIN_TIMER, ui::EVENT_TIMER_TICK, 0},
                                                 {raw, RAW_CMD_ADC, ui::EVENT_TIMER_TICK, 0}};
    EXPECT_EQ(recordedEvents(), expected);
}

TEST_F(ToolkitTimersTest, NoTickAfterTimerCallbacksAreSuspendedUntilReset)
{
    const int main = loadRecording(uir::PANELMAIN, PANELMAIN_TIMER);
    EXPECT_FALSE(ui::testing::timersSuspended());
    ui::suspendTimerCallbacks();
    EXPECT_TRUE(ui::testing::timersSuspended());
    ui::testing::fireTimer(main, PANELMAIN_TIMER);
    EXPECT_TRUE(recordedEvents().empty());
    ui::testing::resetToolkit();
    EXPECT_FALSE(ui::testing::timersSuspended());
}

TEST_F(ToolkitTimersTest, TicksGoOnWhileAPopupIsOpen)
{
    static int main = 0;
    main = loadRecording(uir::PANELMAIN, PANELMAIN_TIMER);
    ui::testing::setMessageHandler(
        [](const std::string &, const std::string &) { ui::testing::fireTimer(main, PANELMAIN_TIMER); });
    ui::testing::setFileSelectHandler([](const std::string &, ui::FileSelectMode, std::string *path) {
        ui::testing::fireTimer(main, PANELMAIN_TIMER);
        *path = "chosen.cfg";
        return 1;
    });
    ui::messagePopup("Restore Error", "Unable to find Restore File");
    std::string path;
    EXPECT_EQ(ui::fileSelectPopup("", "*.*", "Save", ui::FileSelectMode::Save, &path), 1);
    EXPECT_EQ(path, "chosen.cfg");
    EXPECT_EQ(recordedEvents().size(), 2u);
}

TEST_F(ToolkitTimersTest, TheRealMessageBoxLetsTicksOfItsModalLoopThrough)
{
    const int main = loadRecording(uir::PANELMAIN, PANELMAIN_TIMER);
    // Closes the box from inside its own loop once a timer tick had its chance to run.
    QTimer::singleShot(0, [main] {
        ui::testing::fireTimer(main, PANELMAIN_TIMER);
        QTimer::singleShot(0, [] {
            if (QWidget *box = QApplication::activeModalWidget())
                box->close();
        });
    });
    ui::messagePopup("Title", "Text");
    EXPECT_EQ(recordedEvents().size(), 1u);
}

// A callback that opens a box is not entered again by its own timer's next
// ticks while the box is open; the ticks after it returns are delivered.
TEST_F(ToolkitTimersTest, ATimerSkipsItsTicksWhileItsCallbackHasABoxOpen)
{
    static int main = 0;
    static int entered = 0;
    entered = 0;
    main = load(uir::PANELMAIN);
    ui::testing::setMessageHandler(
        [](const std::string &, const std::string &) { ui::testing::fireTimer(main, PANELMAIN_TIMER); });
    ui::setCtrlCallback(main, PANELMAIN_TIMER, [](int, int, int event, void *, int, int) {
        if (event == ui::EVENT_TIMER_TICK && ++entered == 1)
            ui::messagePopup("Title", "Text");
        return 0;
    });
    ui::testing::fireTimer(main, PANELMAIN_TIMER);
    EXPECT_EQ(entered, 1);
    ui::testing::fireTimer(main, PANELMAIN_TIMER);
    EXPECT_EQ(entered, 2);
}

TEST_F(ToolkitTimersTest, DelayGoesToTheReplacementWhenOneIsSet)
{
    std::vector<double> delays;
    ui::testing::setDelayHandler([&delays](double seconds) { delays.push_back(seconds); });
    ui::delay(2.0);
    ui::delay(0.001);
    EXPECT_EQ(delays, (std::vector<double>{2.0, 0.001}));
}

TEST_F(ToolkitTimersTest, StartingTheToolkitReusesTheRunningApplication)
{
    char name[] = "gui_tests";
    char *argv[] = {name, nullptr};
    QCoreApplication *before = QCoreApplication::instance();
    EXPECT_EQ(ui::startToolkit(1, argv), 0);
    EXPECT_EQ(QCoreApplication::instance(), before);
}

TEST_F(ToolkitTimersTest, TheEventLoopReturnsTheQuitCode)
{
    QTimer::singleShot(0, [] { ui::quitUserInterface(7); });
    EXPECT_EQ(ui::runUserInterface(), 7);
}

} // namespace
