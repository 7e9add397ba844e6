// Menus whose items the program shows, hides and names at run time, submenus,
// and listeners told of every event a control's callback receives, whoever
// raised it, timer ticks aside.
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include "tests/gui/toolkit_fixture.h"

namespace
{

using ToolkitMenusListenersTest = ToolkitTest;

TEST_F(ToolkitMenusListenersTest, ListenersHearThePersonAndOperatorsButNoTicksUntilRemoved)
{
    const int main = load(uir::PANELMAIN);
    std::vector<RecordedEvent> heard;
    const int listener = ui::addControlEventListener([&heard](int panel, int control, int event) {
        heard.push_back({panel, control, event, 0});
    });
    ui::displayPanel(main);
    QWidget *inv1 = ui::testing::controlWidget(main, PANELMAIN_RING_INV1);
    ASSERT_NE(inv1, nullptr);
    QTest::mouseClick(inv1, Qt::LeftButton);
    ui::operateCtrl(main, PANELMAIN_RING_INV2, 1);
    ui::testing::fireTimer(main, PANELMAIN_TIMER);
    ui::removeControlEventListener(listener);
    ui::operateCtrl(main, PANELMAIN_RING_INV3, 1);
    EXPECT_EQ(heard, (std::vector<RecordedEvent>{{main, PANELMAIN_RING_INV1, ui::EVENT_COMMIT, 0},
                                                 {main, PANELMAIN_RING_INV2, ui::EVENT_COMMIT, 0}}));
}

TEST_F(ToolkitMenusListenersTest, ASubmenusItemsAreShownHiddenAndRenamedByTheProgram)
{
    const int main = load(uir::PANELMAIN);
    QMenu *file =
        qobject_cast<QMainWindow *>(ui::testing::panelWidget(main))->menuBar()->actions()[0]->menu();
    QMenu *recent = file->actions().last()->menu();
    ASSERT_NE(recent, nullptr);
    QAction *first = recent->actions().at(1);
    EXPECT_FALSE(first->isVisible()) << "hidden as defined";
    EXPECT_EQ(ui::setMenuItemText(uir::MENUBAR, MENUBAR_MENU1_2_RECENT_FIRST, "&1 /lab/a.cfg"), 0);
    EXPECT_EQ(ui::setMenuItemVisible(uir::MENUBAR, MENUBAR_MENU1_2_RECENT_FIRST, true), 0);
    EXPECT_EQ(first->text(), "&1 /lab/a.cfg");
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(ui::setMenuItemVisible(uir::MENUBAR, 999, true), -1);
    EXPECT_EQ(ui::setMenuItemText(uir::MENUBAR + 1, MENUBAR_MENU1_2_RECENT_FIRST, "x"), -1);
}

} // namespace
