// When the board's window opens: at once when no window of the program is
// coming up, else right after the program's window was first painted, so
// that the program's own windows come up first.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "board_window/board_window.h"
#include "platform/virtual_board/virtual_board.h"
#include "tests/support/reset_all.h"
#include "tests/support/settled_link.h"

namespace
{

QWidget *shownBoardWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->windowTitle() == "Virtual evaluation board" && widget->isVisible())
            return widget;
    return nullptr;
}

// Notes whether the board's window was up when a window was first painted.
class FirstPaintWatch : public QObject
{
  public:
    explicit FirstPaintWatch(QWidget *window) { window->installEventFilter(this); }

    bool painted = false;
    bool boardWasUp = false;

  protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            boardWasUp = shownBoardWindow() != nullptr;
        }
        return false;
    }
};

class BoardWindowOpening : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        resetAllForTest();
        settledBoard().enable("VORX_4270-EV");
    }
    void TearDown() override { resetAllForTest(); }
};

TEST_F(BoardWindowOpening, WaitsForTheFirstPaintOfAProgramWindowComingUp)
{
    QWidget program;
    program.resize(300, 200);
    program.show();
    openBoardWindowIfEnabled();
    EXPECT_EQ(shownBoardWindow(), nullptr);
    openBoardWindowIfEnabled();
    EXPECT_EQ(shownBoardWindow(), nullptr);

    const FirstPaintWatch watch(&program);
    QApplication::processEvents(); // paints the program's window
    QApplication::processEvents(); // then opens the board's
    EXPECT_TRUE(watch.painted);
    EXPECT_FALSE(watch.boardWasUp);
    EXPECT_NE(shownBoardWindow(), nullptr);
}

TEST_F(BoardWindowOpening, OpensAtOnceBesideProgramWindowsAlreadyPainted)
{
    QWidget program;
    program.resize(300, 200);
    program.show();
    QApplication::processEvents();
    openBoardWindowIfEnabled();
    EXPECT_NE(shownBoardWindow(), nullptr);
}

} // namespace
