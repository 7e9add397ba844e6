// The program's windows on the screen: beside the main panel and inside the
// screen, the operator's positions kept between runs, popups over the window
// that raised them, and, on a 1366 x 768 screen, the main panel whole with
// the virtual board's window beside it.
#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <fstream>
#include <sstream>

#include "platform/instance_guard.h"
#include "src/app/navigation.h"
#include "src/copy_place.h"
#include "tests/support/program_fixture.h"
#include "tests/support/settled_link.h"
#include "ui/window_placement.h"
#include "workbench/register_map.h"
#include "workbench/register_map_testing.h"

namespace
{

QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QRect frameOf(const QWidget *window)
{
    return window->frameGeometry();
}

QWidget *boardWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == "virtualBoardWindow" && window->isVisible())
            return window;
    return nullptr;
}

class WindowsTest : public ProgramTest
{
  protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        QSettings("Vorxlabs", "vorx-control").clear();
    }
    static QWidget *panel(int handle) { return ui::testing::panelWidget(handle); }
};

TEST(WindowPlacement, BesideTheAnchorWhereThereIsRoomAndAlwaysInside)
{
    const QRect screen(0, 0, 1366, 768);
    const QRect anchor(0, 0, 934, 630);
    EXPECT_EQ(ui::placement::beside(QSize(300, 400), anchor, screen, std::nullopt), QPoint(934, 0));
    EXPECT_EQ(ui::placement::beside(QSize(300, 400), anchor.translated(400, 0), screen, 50), QPoint(100, 50));
    EXPECT_EQ(ui::placement::beside(QSize(700, 400), anchor, screen, std::nullopt), QPoint(666, 0));

    EXPECT_EQ(ui::placement::fitted(QRect(100, 300, 854, 634), screen), QRect(100, 134, 854, 634));
    EXPECT_EQ(ui::placement::fitted(QRect(-20, -5, 400, 900), screen), QRect(0, 0, 400, 768));
    EXPECT_EQ(ui::placement::fitted(QRect(1200, 10, 400, 100), screen), QRect(966, 10, 400, 100));
}

TEST(WindowPlacement, ApartFromOtherCornersAndClearOfTheMenuBand)
{
    const QRect screen(0, 0, 1366, 768);
    const QRect frame(905, 0, 461, 451);
    const struct {
        std::vector<QPoint> taken;
        QPoint corner;
    } cases[] = {
        {{}, QPoint(905, 0)},
        {{QPoint(920, 10)}, QPoint(885, 20)}, // at the right edge: down and to the left
        {{QPoint(905, 0), QPoint(885, 20)}, QPoint(865, 40)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ui::placement::apart(frame, c.taken, 20, screen), c.corner);
    EXPECT_EQ(ui::placement::apart(QRect(100, 0, 300, 200), {QPoint(100, 0)}, 20, screen), QPoint(120, 20));

    const QRect band(0, 0, 932, 39); // the main panel's title and menu bar
    EXPECT_EQ(ui::placement::clearOf(frame, band, screen), QPoint(905, 39));
    EXPECT_EQ(ui::placement::clearOf(frame.translated(30, 0), band, screen), QPoint(935, 0));
    EXPECT_EQ(ui::placement::clearOf(QRect(905, 0, 461, 740), band, screen), QPoint(905, 0)); // no room below
}

TEST_F(WindowsTest, SecondaryPanelsOpenBesideTheMainPanelAndInsideTheScreen)
{
    runProgram([] {
        open_AmpReg_panel(0, MENUBAR_MENU_AMP_REG, nullptr, PANELMAIN);
        rawdatacallback(0, MENUBAR_RAW_DATA, nullptr, PANELMAIN);
        open_help_panel(0, MENUBAR_MENU_HELP, nullptr, PANELMAIN);
        open_io_panel(0, MENUBAR_MENU_IO, nullptr, PANELMAIN);
        const QRect main = frameOf(panel(PANELMAIN));
        EXPECT_TRUE(available().contains(main));
        EXPECT_EQ(frameOf(panel(PANEL3WIRE)).topLeft(), QPoint(main.right() + 1, main.top()));
        for (int handle : {PANEL3WIRE, RAW, PANELHELP, PANELIO}) {
            const QRect frame = frameOf(panel(handle));
            EXPECT_TRUE(available().contains(frame)) << handle;
            // Beside the main panel, or as near it as the screen's right edge allows.
            EXPECT_TRUE(!frame.intersects(main) || frame.right() == available().right()) << handle;
        }
        // The help panel keeps the top the program gives it where it fits.
        EXPECT_EQ(panel(PANELHELP)->y(), 300);
    });
}

TEST_F(WindowsTest, TheOperatorsPositionsAreKeptBetweenRunsOutsideTheSettingsFile)
{
    runProgram([] {
        rawdatacallback(0, MENUBAR_RAW_DATA, nullptr, PANELMAIN);
        panel(RAW)->move(310, 270); // the operator drags it there
        panel(PANELMAIN)->move(40, 30);
    });
    std::stringstream settings;
    settings << std::ifstream("settings.cfg").rdbuf();
    EXPECT_EQ(settings.str().find("310"), std::string::npos);

    freshProgram();
    runProgram([] {
        EXPECT_EQ(panel(PANELMAIN)->pos(), QPoint(40, 30));
        rawdatacallback(0, MENUBAR_RAW_DATA, nullptr, PANELMAIN);
        EXPECT_EQ(panel(RAW)->pos(), QPoint(310, 270));
        // Never moved: placed afresh beside the main panel.
        open_AmpReg_panel(0, MENUBAR_MENU_AMP_REG, nullptr, PANELMAIN);
        EXPECT_EQ(frameOf(panel(PANEL3WIRE)).left(), frameOf(panel(PANELMAIN)).right() + 1);
    });
}

// A second copy of the user's (another copy holds the first place) opens its
// windows a title bar down and to the right of the first copy's, and keeps
// where the operator puts them apart from the first copy's places.
TEST_F(WindowsTest, ASecondCopysWindowsStandApartFromTheFirstCopys)
{
    QPoint firstMain;
    runProgram([&firstMain] {
        rawdatacallback(0, MENUBAR_RAW_DATA, nullptr, PANELMAIN);
        panel(RAW)->move(310, 270);
        firstMain = panel(PANELMAIN)->pos();
    });
    const platform::InstanceGuard firstCopy(copyPlaceGuardName(0));
    ASSERT_TRUE(firstCopy.held());
    freshProgram();
    runProgram([&firstMain] {
        const QPoint offset = ui::placement::copyOffset();
        EXPECT_GT(offset.x(), 0);
        EXPECT_EQ(offset.x(), offset.y());
        EXPECT_EQ(panel(PANELMAIN)->pos(), firstMain + offset);
        rawdatacallback(0, MENUBAR_RAW_DATA, nullptr, PANELMAIN);
        EXPECT_EQ(panel(RAW)->pos(), QPoint(310, 270) + offset);
        panel(RAW)->move(400, 300);
    });
    EXPECT_EQ(QSettings("Vorxlabs", "vorx-control").value("windows/RAW/position").toPoint(),
              QPoint(310, 270));
    EXPECT_EQ(QSettings("Vorxlabs", "vorx-control").value("windows/RAW/copy1/position").toPoint(),
              QPoint(400, 300));
}

TEST_F(WindowsTest, TheBoardWindowStandsBesideTheMainPanelAndKeepsTheOperatorsPosition)
{
    settledBoard().enable("VORX_4270-EV");
    const auto boardShown = [] {
        for (int round = 0; round < 100 && !boardWindow(); ++round)
            QApplication::processEvents();
        return boardWindow();
    };
    runProgram([&boardShown] {
        QWidget *board = boardShown();
        ASSERT_NE(board, nullptr);
        EXPECT_TRUE(available().contains(frameOf(board)));
        EXPECT_FALSE(frameOf(board).intersects(frameOf(panel(PANELMAIN))));
        // The operator drags it along (in the width left beside the main
        // panel it stands as high as the screen).
        board->move(520, 0);
    });
    freshProgram();
    runProgram([&boardShown] {
        QWidget *board = boardShown();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->pos(), QPoint(520, 0));
    });
}

TEST_F(WindowsTest, AStartUpPopupStandsCentredOnTheMainPanelInFrontOfTheBoardWindow)
{
    settledBoard().enable("VORX_4270-EV");
    ui::testing::setMessageHandler({}); // the real message box
    QRect popup;
    QRect main;
    bool inFront = false;
    int looks = 0;
    // Looks once the board's window has come up under the open popup, then
    // answers the popup and quits.
    std::function<void()> look = [&] {
        QWidget *box = QApplication::activeModalWidget();
        if ((!box || !boardWindow()) && ++looks < 10000) {
            QTimer::singleShot(0, look);
            return;
        }
        if (box) {
            popup = box->frameGeometry();
            main = panel(PANELMAIN)->frameGeometry();
            inFront = QApplication::activeWindow() == box;
            box->close();
        }
        QTimer::singleShot(0, [] { QuitAll(PANELMAIN, PANELMAIN_CMDQUIT, ui::EVENT_COMMIT, nullptr, 0, 0); });
    };
    QTimer::singleShot(0, look);
    char name[] = "vorx-control";
    char *argv[] = {name, nullptr};
    ASSERT_EQ(ProgramMain(1, argv), 0);
    EXPECT_TRUE(inFront);
    EXPECT_NEAR(popup.center().x(), main.center().x(), 3);
    EXPECT_NEAR(popup.center().y(), main.center().y(), 3);
}

class SmallScreen : public WindowsTest
{
};

#define ON_THE_SMALL_SCREEN_ONLY()                                                                           \
    if (available().size() != QSize(1366, 768))                                                              \
    GTEST_SKIP() << "runs on a 1366 x 768 screen (the test gui_tests_small_screen)"

TEST_F(SmallScreen, TheMainPanelIsWholeAndTheBoardWindowStandsBesideIt)
{
    ON_THE_SMALL_SCREEN_ONLY();
    settledBoard().enable("VORX_4270-EV");
    runProgram([] {
        // The board's window comes up once the main panel has been painted.
        for (int round = 0; round < 100 && !boardWindow(); ++round)
            QApplication::processEvents();
        auto *main = qobject_cast<QMainWindow *>(panel(PANELMAIN));
        EXPECT_TRUE(available().contains(frameOf(main)));
        EXPECT_EQ(main->centralWidget()->size(), QSize(930, 559));
        const QWidget *board = boardWindow();
        ASSERT_NE(board, nullptr);
        EXPECT_TRUE(available().contains(frameOf(board)));
        EXPECT_FALSE(frameOf(board).intersects(frameOf(main)));
    });
}

TEST_F(SmallScreen, TheHelpPanelMovesUpSoThatItsCloseButtonIsOnTheScreen)
{
    ON_THE_SMALL_SCREEN_ONLY();
    runProgram([] {
        open_help_panel(0, MENUBAR_MENU_HELP, nullptr, PANELMAIN);
        const QRect help = frameOf(panel(PANELHELP));
        EXPECT_TRUE(available().contains(help));
        EXPECT_LT(help.top(), 300);
        int height = 0;
        ui::getPanelAttribute(PANELHELP, ui::ATTR_PANEL_HEIGHT, &height);
        EXPECT_EQ(height, 600); // moved, not shortened
    });
}

TEST_F(SmallScreen, TheRegisterMapIsWholeWithEveryColumnOfItsBits)
{
    ON_THE_SMALL_SCREEN_ONLY();
    runProgram([] {
        open_register_map(uir::MENUBAR, MENUBAR_VIEW_REGISTER_MAP, nullptr, PANELMAIN);
        QWidget *map = workbench::testing::window();
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(available().contains(frameOf(map)));
        QApplication::processEvents();
        auto *bits = map->findChild<QTableWidget *>("bitTable");
        EXPECT_EQ(bits->horizontalScrollBar()->maximum(), 0) << "the bits' table is cut on the right";
    });
}

} // namespace
