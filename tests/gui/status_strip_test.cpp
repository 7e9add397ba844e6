// The main panel's status strip: the connection in words, and a word when a
// typed value is clamped or refused or the tap structure moves Tap 2. Real
// typing into the numeric displays of the running program.
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>

#include "src/app/connection_status.h"
#include "src/app/state.h"
#include "tests/support/program_fixture.h"
#include "tests/support/settled_link.h"

namespace
{

class StatusStripTest : public ProgramTest
{
  protected:
    static QStatusBar *strip()
    {
        return qobject_cast<QMainWindow *>(ui::testing::panelWidget(PANELMAIN))->statusBar();
    }
    static std::string stateText()
    {
        return strip()->findChild<QLabel *>("statusState")->text().toStdString();
    }
    static std::string message() { return strip()->currentMessage().toStdString(); }

    // Types into a slider's numeric display and presses Enter.
    static void type(int panel, int control, const QString &text)
    {
        auto *display = ui::testing::controlWidget(panel, control)->findChild<QLineEdit *>();
        ui::displayPanel(panel);
        display->setFocus();
        display->selectAll();
        QTest::keyClicks(display, text);
        QTest::keyClick(display, Qt::Key_Return);
    }

    static double value(int panel, int control)
    {
        double v = 0.0;
        ui::getCtrlVal(panel, control, &v);
        return v;
    }
    static void tick() { fireTimerSettled(PANELMAIN, PANELMAIN_TIMER); }
};

TEST_F(StatusStripTest, ConnectionStateInWords)
{
    const struct {
        bool connected;
        const char *description;
        bool virtualBoard;
        const char *words;
    } cases[] = {
        {true, "VORX_4271-EV", false, "Connected: VORX_4271-EV"},
        {true, "VORX_4270-EV", true, "Connected: VORX_4270-EV (virtual)"},
        {false, "", false, "No board connected: changes are kept and sent when one is connected"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(connectionStateText(c.connected, c.description, c.virtualBoard), c.words);
}

TEST_F(StatusStripTest, TheStripFollowsTheBoardThroughUnplugAndPlug)
{
    settledBoard().enable("VORX_4270-EV");
    runProgram([] {
        EXPECT_EQ(stateText(), "Connected: VORX_4270-EV (virtual)");
        settledBoard().unplug();
        tick();
        EXPECT_EQ(stateText(), "No board connected: changes are kept and sent when one is connected");
        settledBoard().plug();
        tick();
        EXPECT_EQ(stateText(), "Connected: VORX_4270-EV (virtual)");
    });
}

TEST_F(StatusStripTest, WithoutABoardTheStripSaysSoFromTheStart)
{
    runProgram([] {
        EXPECT_EQ(stateText(), "No board connected: changes are kept and sent when one is connected");
    });
}

TEST_F(StatusStripTest, ATypedValueClampedOrRefusedIsSaid)
{
    const struct {
        int control;
        const char *typed;
        double value; // the slider's value afterwards
        const char *words;
    } cases[] = {
        {PANELMAIN_NUM_VDDSHD, "5", 0.0, "Peak: 5 is above 0.00; set to 0.00"},
        {PANELMAIN_NUM_VDDSHD, "-3", -1.5, "Peak: -3 is below -1.50; set to -1.50"},
        {PANELMAIN_NUM_VDDSHD, "abc", -1.5, "Peak: \"abc\" is not a number; kept -1.50"},
        {PANELMAIN_NUM_VDDSHD, "0,05", -1.5,
         "Peak: \"0,05\" is not a number (the decimal mark is a point); kept -1.50"},
        {PANELMAIN_NUM_TUNE1, "0.5", 0.375, "Tap 1: 0.5 is above 0.375; set to 0.375"},
        {PANELMAIN_NUM_VTH, "-0.5", -0.5, ""}, // taken as typed: nothing to say
    };
    runProgram([&cases] {
        for (const auto &c : cases) {
            strip()->clearMessage();
            type(PANELMAIN, c.control, c.typed);
            EXPECT_EQ(message(), c.words) << c.typed;
            EXPECT_DOUBLE_EQ(value(PANELMAIN, c.control), c.value) << c.typed;
        }
    });
}

// The fine slider covers an eighth of VTH's -2 to 0 around its value: its
// clamp names that zoomed range, not only the end it reached.
TEST_F(StatusStripTest, TypingIntoTheFineSliderNamesTheZoomedRangeOnTheMainPanel)
{
    const struct {
        const char *typed;
        double value; // VTH afterwards
        const char *words;
    } cases[] = {
        {"0", -0.975, "VTH: 0 is above the zoomed range -1.23 to -0.98; set to -0.98"},
        {"-2", -1.225, "VTH: -2 is below the zoomed range -1.23 to -0.98; set to -1.23"},
        {"-1", -1.0, ""},
    };
    runProgram([&cases] {
        ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_VTH, -1.1);
        QTest::mouseDClick(ui::testing::controlWidget(PANELMAIN, PANELMAIN_NUM_VTH), Qt::LeftButton,
                           Qt::NoModifier, QPoint(10, 30));
        ASSERT_NE(FinePanel, 0);
        for (const auto &c : cases) {
            strip()->clearMessage();
            type(FinePanel, FineSlider, c.typed);
            EXPECT_EQ(message(), c.words) << c.typed;
            EXPECT_DOUBLE_EQ(value(PANELMAIN, PANELMAIN_NUM_VTH), c.value) << c.typed;
        }
    });
}

TEST_F(StatusStripTest, Tap2LoweredByTheTapStructureIsSaid)
{
    runProgram([] {
        ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_TUNE2, 0.3);
        ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_TUNE1, 0.3);
        ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_TUNE4, 0.375);
        strip()->clearMessage();
        type(PANELMAIN, PANELMAIN_NUM_TUNE3, "0.5");
        EXPECT_EQ(message(),
                  "Tap 2: 0.3 is above the 1/8 that Tap 1, Tap 3 and Tap 4 leave; lowered to 0.125");
        EXPECT_DOUBLE_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE2), 0.125);
    });
}

// The longest state the strip holds (two boards listed) beside a long message:
// the message keeps its whole width, the state gives way while it stands and
// is whole again once it has gone.
TEST_F(StatusStripTest, AMessageIsNeverCutByTheStateText)
{
    runProgram([] {
        auto *state = strip()->findChild<QLabel *>("statusState");
        const std::string longState =
            connectionStateText(true, "VORX_4271-EV", true) + "; " + otherBoardsText(3);
        ui::setPanelStatusText(PANELMAIN, longState);
        const QString words =
            "Board VB00000002 is driven by another copy of the program; choose another board";
        ui::showPanelMessage(PANELMAIN, words.toStdString());
        QApplication::processEvents();
        strip()->layout()->activate();
        const int room = state->geometry().left() - strip()->contentsRect().left();
        EXPECT_GE(room, strip()->fontMetrics().horizontalAdvance(words));
        EXPECT_EQ(stateText(), longState); // shortened where drawn, not in what it holds
        strip()->clearMessage();
        strip()->layout()->activate();
        EXPECT_EQ(state->width(), std::min(state->sizeHint().width(), strip()->contentsRect().width()));
    });
}

} // namespace
