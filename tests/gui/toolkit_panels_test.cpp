// Loading, creating, showing, scrolling, closing and discarding panels.
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "tests/gui/toolkit_fixture.h"

namespace
{

// Takes panels through their life by handle: loaded from main.uir or created at run time, shown,
// sized, closed and discarded. Valid handles are positive, and calls that fail return a negative
// number, which is how the tests detect a bad resource or a discarded panel. Most checks read
// attributes back through the toolkit; those on layout, scrolling and clicks reach into the Qt
// widgets behind the handle. Close handlers and forced load failures belong to the toolkit and not
// to a panel, so the tests that use them also clear them or check that a reset does.
class ToolkitPanelsTest : public ToolkitTest
{
};

TEST_F(ToolkitPanelsTest, OnlyThePanelsOfMainUirLoad)
{
    // The resource exists but the file name does not match; the three calls below have the right
    // file and a resource it does not offer.
    EXPECT_LT(ui::loadPanel(0, "other.uir", uir::PANELMAIN), 0);
    EXPECT_LT(ui::loadPanel(0, "main.uir", 1), 0);
    EXPECT_LT(ui::loadPanel(0, "main.uir", 7), 0);
    EXPECT_LT(ui::loadPanel(0, "main.uir", -1), 0);
    std::vector<int> handles;
    for (const int resource : {uir::PANELMAIN, uir::RAW, uir::PANEL3WIRE, uir::PANELHELP, uir::PANELIO})
        handles.push_back(load(resource));
    // The panels stay loaded together, and each of the ten pairs is compared, so a handle cannot
    // be shared by two live panels.
    for (size_t i = 0; i < handles.size(); ++i)
        for (size_t j = i + 1; j < handles.size(); ++j)
            EXPECT_NE(handles[i], handles[j]);
}

TEST_F(ToolkitPanelsTest, ALoadMadeToFailGivesANegativeHandleUntilReset)
{
    ui::testing::failLoadOfResource(uir::RAW);
    EXPECT_LT(ui::loadPanel(0, "main.uir", uir::RAW), 0);
    // Only the named resource is made to fail; others still load.
    EXPECT_GT(ui::loadPanel(0, "main.uir", uir::PANELMAIN), 0);
    // -1 names no resource and so ends the forced failure.
    ui::testing::failLoadOfResource(-1);
    EXPECT_GT(ui::loadPanel(0, "main.uir", uir::RAW), 0);
    // Set once more, so that the load after the reset shows that the reset clears it as well.
    ui::testing::failLoadOfResource(uir::RAW);
    ui::testing::resetToolkit();
    EXPECT_GT(ui::loadPanel(0, "main.uir", uir::RAW), 0);
}

TEST_F(ToolkitPanelsTest, DisplayShowsAndHideHides)
{
    const int raw = load(uir::RAW);
    // Neither 0 nor 1, so a call that writes nothing fails the first check.
    int visible = -1;
    ASSERT_EQ(ui::displayPanel(raw), 0);
    ui::getPanelAttribute(raw, ui::ATTR_PANEL_VISIBLE, &visible);
    EXPECT_EQ(visible, 1);
    ASSERT_EQ(ui::hidePanel(raw), 0);
    ui::getPanelAttribute(raw, ui::ATTR_PANEL_VISIBLE, &visible);
    EXPECT_EQ(visible, 0);
    // A handle that no load returned gives an error and shows nothing.
    EXPECT_LT(ui::displayPanel(raw + 50), 0);
}

TEST_F(ToolkitPanelsTest, TitleAndPositionReadBackAsSet)
{
    const int main = load(uir::PANELMAIN);
    // The double space must come back as it is, not collapsed into one.
    ui::setPanelTitle(main, "Title  with two spaces");
    std::string title;
    ui::getPanelTitle(main, &title);
    EXPECT_EQ(title, "Title  with two spaces");
    // Top and left get different numbers, so that mixing them up would show.
    ui::setPanelAttribute(main, ui::ATTR_PANEL_TOP, 300);
    ui::setPanelAttribute(main, ui::ATTR_PANEL_LEFT, 40);
    int top = 0, left = 0;
    ui::getPanelAttribute(main, ui::ATTR_PANEL_TOP, &top);
    ui::getPanelAttribute(main, ui::ATTR_PANEL_LEFT, &left);
    EXPECT_EQ(top, 300);
    EXPECT_EQ(left, 40);
}

TEST_F(ToolkitPanelsTest, TheMainPanelsSizeExcludesItsMenuBar)
{
    const int main = load(uir::PANELMAIN);
    auto *window = qobject_cast<QMainWindow *>(ui::testing::panelWidget(main));
    ui::displayPanel(main);
    // The panel's area is the central widget, 930 by 559. The menu bar takes its height from the
    // window, which is why the window must be taller than 559.
    EXPECT_EQ(window->centralWidget()->size(), QSize(930, 559));
    EXPECT_GT(window->height(), 559);
}

TEST_F(ToolkitPanelsTest, TheHelpPanelMadeLowerScrollsVerticallyOnly)
{
    const int help = load(uir::PANELHELP);
    // Height and width are set before the first display, so the window has to open at the reduced
    // size while the content keeps its own.
    ui::setPanelAttribute(help, ui::ATTR_PANEL_HEIGHT, 600);
    ui::setPanelAttribute(help, ui::ATTR_PANEL_WIDTH, 850);
    ui::setPanelAttribute(help, ui::ATTR_PANEL_TOP, 300);
    ui::displayPanel(help);
    int height = 0, width = 0;
    ui::getPanelAttribute(help, ui::ATTR_PANEL_HEIGHT, &height);
    ui::getPanelAttribute(help, ui::ATTR_PANEL_WIDTH, &width);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(width, 850);

    auto *scroll = ui::testing::panelWidget(help)->findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->widget()->height(), 2542);
    // The content is 2542 high and the view about 600, which leaves 2542 - 600 = 1942 to scroll;
    // the bound of 1900 allows some slack.
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 1900);
    // At a width of 850 the whole content fits, so there is nothing to scroll sideways.
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    QWidget *close = ui::testing::controlWidget(help, PANELHELP_QUITPANELHELP);
    // The position is counted within the content, not the window: the button lies near the bottom
    // end, reachable by scrolling and not cut off.
    EXPECT_GT(close->y(), 2450);
    EXPECT_LT(close->geometry().bottom(), 2542);
}

TEST_F(ToolkitPanelsTest, APanelCreatedAtRunTimeIsCentredInItsParentAndStaysOperableWhileTheParentIsDimmed)
{
    const int main = load(uir::PANELMAIN);
    ui::displayPanel(main);
    int width = 0, height = 0;
    ui::getPanelAttribute(main, ui::ATTR_PANEL_WIDTH, &width);
    ui::getPanelAttribute(main, ui::ATTR_PANEL_HEIGHT, &height);
    // Height comes before width. With the main panel at 930 by 559 this gives 559 / 5 = 111,
    // rounded down, and 930 * 4 / 5 = 744; multiplying first keeps the division exact.
    const int fine = ui::newPanel(main, "Tap 2", ui::kAutoCenter, ui::kAutoCenter, height / 5, width * 4 / 5);
    ASSERT_GT(fine, 0);
    ASSERT_EQ(ui::displayPanel(fine), 0);
    int fineWidth = 0, fineHeight = 0;
    ui::getPanelAttribute(fine, ui::ATTR_PANEL_WIDTH, &fineWidth);
    ui::getPanelAttribute(fine, ui::ATTR_PANEL_HEIGHT, &fineHeight);
    EXPECT_EQ(fineWidth, 744);
    EXPECT_EQ(fineHeight, 111);
    std::string title;
    ui::getPanelTitle(fine, &title);
    EXPECT_EQ(title, "Tap 2");
    const QRect parent = ui::testing::panelWidget(main)->geometry();
    const QRect child = ui::testing::panelWidget(fine)->geometry();
    // Halving odd and even sizes can shift a centre by a pixel, hence the tolerance of 2.
    EXPECT_NEAR(child.center().x(), parent.center().x(), 2);
    EXPECT_NEAR(child.center().y(), parent.center().y(), 2);

    const int slider = ui::newCtrl(fine, ui::ControlKind::HorizontalSlide, "Tap 2", 44, 14);
    const int close = ui::newCtrl(fine, ui::ControlKind::CommandButton, "CLOSE", 83, 372);
    // Controls of a panel created at run time are numbered in order of creation, starting at 2.
    EXPECT_EQ(slider, 2);
    EXPECT_EQ(close, 3);
    ui::setCtrlCallback(fine, close, recordEvent);
    // The parent is dimmed while its child is already open; the child must not take over that
    // state.
    ui::setPanelAttribute(main, ui::ATTR_PANEL_DIMMED, 1);
    QWidget *button = ui::testing::controlWidget(fine, close);
    EXPECT_TRUE(button->isEnabled());
    // The enabled flag alone would not show that the click gets through, so the button is really
    // clicked and the commit looked for.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    const std::vector<RecordedEvent> expected = {{fine, close, ui::EVENT_COMMIT, 0}};
    EXPECT_EQ(recordedEvents(), expected);
}

TEST_F(ToolkitPanelsTest, ASlideCreatedAtRunTimeTakesItsRangeValueAndWidth)
{
    const int panel = ui::newPanel(0, "fine", ui::kAutoCenter, ui::kAutoCenter, 120, 700);
    const int slider = ui::newCtrl(panel, ui::ControlKind::HorizontalSlide, "VTH", 40, 14);
    ui::setCtrlAttribute(panel, slider, ui::ATTR_WIDTH, 665);
    ui::setCtrlAttribute(panel, slider, ui::ATTR_MIN_VALUE, -1.225);
    ui::setCtrlAttribute(panel, slider, ui::ATTR_MAX_VALUE, -0.975);
    // The minimum is set again once the maximum is in place, so the final range does not depend on
    // how the first call fared against the slide's initial range.
    ui::setCtrlAttribute(panel, slider, ui::ATTR_MIN_VALUE, -1.225);
    // Set after the limits, when -1.1 lies inside the range from -1.225 to -0.975.
    ui::setCtrlVal(panel, slider, -1.1);
    // -1.1 is 0.125 above the minimum, which is not a whole number of 0.01 steps, so the check
    // below also shows that the value is not rounded to a step.
    ui::setCtrlAttribute(panel, slider, ui::ATTR_INCR_VALUE, 0.01);
    double value = 0, minimum = 0, maximum = 0;
    ui::getCtrlVal(panel, slider, &value);
    ui::getCtrlAttribute(panel, slider, ui::ATTR_MIN_VALUE, &minimum);
    ui::getCtrlAttribute(panel, slider, ui::ATTR_MAX_VALUE, &maximum);
    EXPECT_EQ(value, -1.1);
    EXPECT_EQ(minimum, -1.225);
    EXPECT_EQ(maximum, -0.975);
    int width = 0;
    ui::getCtrlAttribute(panel, slider, ui::ATTR_WIDTH, &width);
    EXPECT_EQ(width, 665);
    // Starting at 14 and 665 wide, the slide ends near 679, within the panel's width of 700.
    EXPECT_LE(ui::testing::controlWidget(panel, slider)->geometry().right(), 700);
}

TEST_F(ToolkitPanelsTest, ACallbackMayDiscardItsOwnPanel)
{
    static int panelToDiscard = 0;
    panelToDiscard = ui::newPanel(0, "fine", ui::kAutoCenter, ui::kAutoCenter, 100, 300);
    const int close = ui::newCtrl(panelToDiscard, ui::ControlKind::CommandButton, "CLOSE", 50, 100);
    ui::setCtrlCallback(panelToDiscard, close, [](int panel, int, int, void *, int, int) {
        // The click is still being handled by the button at this point, so the handle may go at
        // once but the widgets have to outlive the call.
        ui::discardPanel(panel);
        return 0;
    });
    QWidget *button = ui::testing::controlWidget(panelToDiscard, close);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    EXPECT_FALSE(ui::panelExists(panelToDiscard));
    // A stale handle must give an error and not reach the old control.
    EXPECT_LT(ui::setCtrlVal(panelToDiscard, close, 1), 0);
    // Carries out the deletions Qt has put off until now, so that a fault in them shows in this
    // test and not in a later one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ToolkitPanelsTest, DiscardingAPanelDiscardsItsChildPanels)
{
    const int main = load(uir::PANELMAIN);
    // The first argument makes main the parent, which ties this panel's life to it.
    const int fine = ui::newPanel(main, "fine", ui::kAutoCenter, ui::kAutoCenter, 100, 300);
    ASSERT_EQ(ui::discardPanel(main), 0);
    EXPECT_FALSE(ui::panelExists(main));
    EXPECT_FALSE(ui::panelExists(fine));
    EXPECT_LT(ui::discardPanel(main), 0);
}

TEST_F(ToolkitPanelsTest, WithoutAHandlerTheCloseBoxHidesThePanel)
{
    ui::setPanelCloseHandler(nullptr);
    const int raw = load(uir::RAW);
    ui::displayPanel(raw);
    // Closing the widget sends the same close event as the window's close box.
    ui::testing::panelWidget(raw)->close();
    int visible = -1;
    ui::getPanelAttribute(raw, ui::ATTR_PANEL_VISIBLE, &visible);
    EXPECT_EQ(visible, 0);
    EXPECT_TRUE(ui::panelExists(raw));
}

TEST_F(ToolkitPanelsTest, WithAHandlerTheCloseBoxLeavesThePanelToIt)
{
    // The handler captures nothing, so it needs a static list, and that list has to be emptied
    // because it outlives a run of the test.
    static std::vector<int> closed;
    closed.clear();
    ui::setPanelCloseHandler([](int panel) { closed.push_back(panel); });
    const int main = load(uir::PANELMAIN);
    ui::displayPanel(main);
    ui::testing::panelWidget(main)->close();
    // Removed before the checks, so that later closing of a panel no longer reaches this handler.
    ui::setPanelCloseHandler(nullptr);
    EXPECT_EQ(closed, std::vector<int>{main});
    int visible = -1;
    ui::getPanelAttribute(main, ui::ATTR_PANEL_VISIBLE, &visible);
    // The handler only noted the handle, so the panel must still be showing: hiding it is left to
    // the handler.
    EXPECT_EQ(visible, 1);
}

} // namespace
