// Timer ticks, their suspension, and the popups and delay that hold
// everything up.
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

TEST_F(ToolkitTimersTest, NoTickIsDeliveredWhileAPopupIsOpen)
{
    static int main = 0;
    main = loadRecording(uir::PANELMAIN, PANELMAIN_TIMER);
    std::vector<std::string> messages;
    ui::testing::setMessageHandler([&messages](const std::string &title, const std::string &text) {
        ui::testing::fireTimer(main, PANELMAIN_TIMER);
        messages.push_back(title + "|" + text);
    });
    ui::testing::setFileSelectHandler([](const std::string &, ui::FileSelectMode, std::string *path) {
        ui::testing::fireTimer(main, PANELMAIN_TIMER);
        *path = "chosen.cfg";
        return 1;
    });
    ui::messagePopup("Restore Error", "Unable to find Restore File");
    std::string path;
    EXPECT_EQ(ui::fileSelectPopup("", "*.*", "Save", ui::FileSelectMode::Save, &path), 1);
    EXPECT_EQ(path, "chosen.cfg");
    EXPECT_EQ(messages, std::vector<std::string>{"Restore Error|Unable to find Restore File"});
    EXPECT_TRUE(recordedEvents().empty());
    ui::testing::fireTimer(main, PANELMAIN_TIMER);
    EXPECT_EQ(recordedEvents().size(), 1u);
}

TEST_F(ToolkitTimersTest, TheRealMessageBoxHoldsBackTicksOfItsModalLoop)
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
    EXPECT_TRUE(recordedEvents().empty());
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
