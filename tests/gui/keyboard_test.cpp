// The program from the keyboard: menus by their letters, the File menu's
// shortcuts, Ctrl+Z and Ctrl+Shift+Z, Escape on the secondary and fine-adjust
// panels, slider steps,
// the focus shown, and Alt+Q. Real key events on the running program.
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "src/app/navigation.h"
#include "src/app/state.h"
#include "src/lowlevel.h"
#include "tests/support/program_fixture.h"

namespace
{

class KeyboardTest : public ProgramTest
{
  protected:
    static QWidget *window(int panel)
    {
        QWidget *shown = ui::testing::panelWidget(panel);
        ui::displayPanel(panel);
        QApplication::processEvents();
        return shown;
    }

    // A key pressed where the window's focus is, as the operator types it.
    static void press(int panel, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *shown = window(panel);
        QWidget *target = shown->focusWidget() ? shown->focusWidget() : shown;
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
        QApplication::processEvents();
    }

    static double value(int panel, int control)
    {
        double v = 0.0;
        ui::getCtrlVal(panel, control, &v);
        return v;
    }
};

TEST_F(KeyboardTest, AltAndAMenuLetterChoosesTheEntry)
{
    runProgram([] {
        press(PANELMAIN, Qt::Key_D, Qt::AltModifier);
        EXPECT_EQ(panelVisible(RAW), 1);
        EXPECT_EQ(RawDataShown, 1);
        press(PANELMAIN, Qt::Key_R, Qt::AltModifier);
        EXPECT_EQ(panelVisible(PANEL3WIRE), 1);

        auto *bar = qobject_cast<QMainWindow *>(window(PANELMAIN))->menuBar();
        press(PANELMAIN, Qt::Key_F, Qt::AltModifier);
        QMenu *file = bar->actions().first()->menu();
        EXPECT_TRUE(file->isVisible());
        file->hide();
    });
}

TEST_F(KeyboardTest, CtrlOAndCtrlSAreTheFileMenusOwnActions)
{
    std::vector<std::pair<std::string, ui::FileSelectMode>> asked;
    ui::testing::setFileSelectHandler(
        [&asked](const std::string &title, ui::FileSelectMode mode, std::string *) {
            asked.emplace_back(title, mode);
            return 0;
        });
    runProgram([] {
        press(PANELMAIN, Qt::Key_O, Qt::ControlModifier);
        press(PANELMAIN, Qt::Key_S, Qt::ControlModifier);
        // A dimmed main panel takes no shortcut either.
        QTest::mouseDClick(ui::testing::controlWidget(PANELMAIN, PANELMAIN_NUM_VTH), Qt::LeftButton,
                           Qt::NoModifier, QPoint(10, 30));
        ASSERT_NE(FinePanel, 0);
        press(PANELMAIN, Qt::Key_S, Qt::ControlModifier);
    });
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].second, ui::FileSelectMode::Load);
    EXPECT_EQ(asked[1].second, ui::FileSelectMode::Save);
}

TEST_F(KeyboardTest, EscapeClosesASecondaryPanelAsItsCloseButtonDoes)
{
    runProgram([] {
        rawdatacallback(0, MENUBAR_RAW_DATA, nullptr, PANELMAIN);
        open_AmpReg_panel(0, MENUBAR_MENU_AMP_REG, nullptr, PANELMAIN);
        open_io_panel(0, MENUBAR_MENU_IO, nullptr, PANELMAIN);
        open_help_panel(0, MENUBAR_MENU_HELP, nullptr, PANELMAIN);
        press(PANELHELP, Qt::Key_Escape);
        // CLOSE of the help panel hides the register and picture panels too.
        EXPECT_EQ(panelVisible(PANELHELP), 0);
        EXPECT_EQ(panelVisible(PANEL3WIRE), 0);
        EXPECT_EQ(panelVisible(PANELIO), 0);
        EXPECT_EQ(panelVisible(RAW), 1);
        press(RAW, Qt::Key_Escape);
        EXPECT_EQ(panelVisible(RAW), 0);
        EXPECT_EQ(RawDataShown, 0);
        // The main panel has no CLOSE: Escape leaves it as it is.
        press(PANELMAIN, Qt::Key_Escape);
        EXPECT_EQ(panelVisible(PANELMAIN), 1);
    });
}

TEST_F(KeyboardTest, EscapeClosesTheFineAdjustPanelAndUndimsTheMainPanel)
{
    runProgram([] {
        QTest::mouseDClick(ui::testing::controlWidget(PANELMAIN, PANELMAIN_NUM_VTH), Qt::LeftButton,
                           Qt::NoModifier, QPoint(10, 30));
        ASSERT_NE(FinePanel, 0);
        press(FinePanel, Qt::Key_Escape);
        EXPECT_EQ(FinePanel, 0);
        int dimmed = -1;
        ui::getPanelAttribute(PANELMAIN, ui::ATTR_PANEL_DIMMED, &dimmed);
        EXPECT_EQ(dimmed, 0);
    });
}

TEST_F(KeyboardTest, ArrowsStepASliderByItsWheelStepAndPageKeysByTen)
{
    const struct {
        int control;
        double step;
    } sliders[] = {{PANELMAIN_NUM_VTH, 0.01}, {PANELMAIN_NUM_TUNE3, 0.00075}};
    runProgram([&sliders] {
        for (const auto &slider : sliders) {
            ui::setCtrlVal(PANELMAIN, slider.control, 0.0);
            ui::setCtrlVal(PANELMAIN, slider.control, slider.control == PANELMAIN_NUM_VTH ? -1.0 : 0.1);
            const double start = value(PANELMAIN, slider.control);
            window(PANELMAIN);
            ui::testing::controlWidget(PANELMAIN, slider.control)->setFocus(Qt::TabFocusReason);
            press(PANELMAIN, Qt::Key_Up);
            EXPECT_NEAR(value(PANELMAIN, slider.control), start + slider.step, 1e-12);
            press(PANELMAIN, Qt::Key_PageUp);
            EXPECT_NEAR(value(PANELMAIN, slider.control), start + 11 * slider.step, 1e-12);
            press(PANELMAIN, Qt::Key_PageDown);
            press(PANELMAIN, Qt::Key_Left);
            EXPECT_NEAR(value(PANELMAIN, slider.control), start, 1e-12);
        }
    });
}

TEST_F(KeyboardTest, CtrlZUndoesASliderStepAndCtrlShiftZRedoesIt)
{
    runProgram([] {
        window(PANELMAIN);
        const double start = value(PANELMAIN, PANELMAIN_NUM_VTH);
        ui::testing::controlWidget(PANELMAIN, PANELMAIN_NUM_VTH)->setFocus(Qt::TabFocusReason);
        press(PANELMAIN, Qt::Key_Up);
        ASSERT_NEAR(value(PANELMAIN, PANELMAIN_NUM_VTH), start + 0.01, 1e-12);
        press(PANELMAIN, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(value(PANELMAIN, PANELMAIN_NUM_VTH), start);
        EXPECT_EQ(lastDacCode(8), static_cast<int>(4095 - 975 * (start + 4.2)));
        press(PANELMAIN, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_NEAR(value(PANELMAIN, PANELMAIN_NUM_VTH), start + 0.01, 1e-12);
    });
}

// The constant name of the main-panel control that holds the focus, or "".
std::string focusedControl()
{
    const QWidget *focus = QApplication::focusWidget();
    std::string constant;
    for (int id = 2; focus && ui::getCtrlAttribute(PANELMAIN, id, ui::ATTR_CONSTANT_NAME, &constant) == 0;
         ++id) {
        const QWidget *widget = ui::testing::controlWidget(PANELMAIN, id);
        if (widget && (widget == focus || widget->isAncestorOf(focus)))
            return constant;
    }
    return "";
}

// Tab goes once round the controls of the main panel that take the focus,
// in reading order, and each shows that it has the focus.
TEST_F(KeyboardTest, TabGoesRoundTheMainPanelAndEveryControlShowsTheFocus)
{
    runProgram([] {
        QWidget *main = window(PANELMAIN);
        const auto tab = [main] {
            QTest::keyClick(main->focusWidget() ? main->focusWidget() : main, Qt::Key_Tab);
            QApplication::processEvents();
        };
        tab();
        std::vector<std::string> round{focusedControl()};
        ASSERT_NE(round.front(), "");
        for (tab(); focusedControl() != round.front() && round.size() < 100; tab())
            round.push_back(focusedControl());
        for (const char *control :
             {"PANELMAIN_NUM_VTH", "PANELMAIN_NUM_TUNE1", "PANELMAIN_RING_INV1", "PANELMAIN_CH8_AN",
              "PANELMAIN_CLOCK0", "PANELMAIN_CMDQUIT", "PANELMAIN_CHECKBOX_DEBUG", "PANELMAIN_SKEW_P_O"})
            EXPECT_EQ(std::count(round.begin(), round.end(), control), 1) << control;
        // The taps are read row by row, each from its Invert switch to its
        // analogue switch, and the row at the foot comes last.
        const std::vector<std::string> tapRows{"PANELMAIN_RING_INV1", "PANELMAIN_NUM_TUNE1",
                                               "PANELMAIN_CH8_AN",    "PANELMAIN_RING_INV2",
                                               "PANELMAIN_NUM_TUNE2", "PANELMAIN_CH9_AN"};
        EXPECT_TRUE(std::equal(tapRows.begin(), tapRows.end(), round.begin()))
            << ::testing::PrintToString(round);
        const std::vector<std::string> foot{"PANELMAIN_CHECKBOX_DEBUG", "PANELMAIN_CMDQUIT",
                                            "PANELMAIN_TOGGLEBUTTON"};
        EXPECT_TRUE(std::equal(foot.rbegin(), foot.rend(), round.rbegin()))
            << ::testing::PrintToString(round);
        // Clock 1's button stands behind Clock 0's: the focus could not be seen there.
        EXPECT_EQ(std::count(round.begin(), round.end(), "PANELMAIN_CLOCK1"), 0);

        // Each in turn: its picture with the focus differs from its picture
        // once Tab has taken the focus on.
        for (std::size_t i = 0; i < round.size(); ++i) {
            QWidget *widget = QApplication::focusWidget();
            const std::string control = focusedControl();
            const QImage with = widget->grab().toImage();
            tab();
            EXPECT_NE(widget->grab().toImage(), with) << control << " " << widget->metaObject()->className();
        }
    });
}

TEST_F(KeyboardTest, AltQStillQuits)
{
    // The button's shortcut presses it visibly and lets go a moment later:
    // the event loop runs on until then, and Quit ends it.
    bool quitByAltQ = true;
    const QObject run; // takes the timers that have not fired along when the test ends
    QTimer::singleShot(0, &run, [] { press(PANELMAIN, Qt::Key_Q, Qt::AltModifier); });
    QTimer::singleShot(5000, &run, [&quitByAltQ] {
        quitByAltQ = false;
        QuitAll(PANELMAIN, PANELMAIN_CMDQUIT, ui::EVENT_COMMIT, nullptr, 0, 0);
    });
    char name[] = "vorx-control";
    char *argv[] = {name, nullptr};
    ASSERT_EQ(ProgramMain(1, argv), 0);
    EXPECT_TRUE(quitByAltQ);
    EXPECT_TRUE(std::filesystem::exists("settings.cfg"));
}

} // namespace
