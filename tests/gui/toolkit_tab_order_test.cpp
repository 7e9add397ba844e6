// Tab and Shift+Tab on a panel: the controls that take the focus in reading
// order (rows from the top, each from the left), whatever order they were
// made in, skipping hidden and dimmed ones, round from the last to the first.
// Real key events on a panel made at run time.
#include <QApplication>
#include <QImage>
#include <QTest>

#include <vector>

#include "tests/gui/toolkit_fixture.h"

namespace
{

bool holdsColour(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

class ToolkitTabOrderTest : public ToolkitTest
{
  protected:
    // The control whose widget holds the focus now, or 0.
    int focusedControl(const std::vector<int> &controls) const
    {
        for (const int control : controls) {
            QWidget *widget = ui::testing::controlWidget(panel, control);
            if (widget->hasFocus() || widget->isAncestorOf(QApplication::focusWidget()))
                return control;
        }
        return 0;
    }

    void press(Qt::Key key)
    {
        QWidget *window = ui::testing::panelWidget(panel);
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, key);
        QApplication::processEvents();
    }

    int panel = 0;
};

TEST_F(ToolkitTabOrderTest, TabReadsThePanelRowByRowFromTheLeft)
{
    panel = ui::newPanel(0, "Reading order", 100, 100, 300, 500);
    // Made in an order unlike reading: the last row first, the right before the left.
    const int close = ui::newCtrl(panel, ui::ControlKind::CommandButton, "Close", 200, 300);
    const int dimmed = ui::newCtrl(panel, ui::ControlKind::CommandButton, "Dimmed", 200, 20);
    const int apply = ui::newCtrl(panel, ui::ControlKind::CommandButton, "Apply", 104, 300);
    const int hidden = ui::newCtrl(panel, ui::ControlKind::CommandButton, "Hidden", 100, 400);
    const int slide = ui::newCtrl(panel, ui::ControlKind::HorizontalSlide, "Level", 100, 20);
    const int name = ui::newCtrl(panel, ui::ControlKind::String, "Name", 20, 250);
    const int field = ui::newCtrl(panel, ui::ControlKind::Numeric, "Gain", 24, 60);
    ui::setCtrlAttribute(panel, dimmed, ui::ATTR_DIMMED, 1);
    ui::setCtrlAttribute(panel, hidden, ui::ATTR_VISIBLE, 0);
    ui::displayPanel(panel);
    ui::testing::panelWidget(panel)->activateWindow();
    QApplication::processEvents();

    const std::vector<int> all{close, dimmed, apply, hidden, slide, name, field};
    const std::vector<int> reading{field, name, slide, apply, close, field};
    QWidget *fieldWidget = ui::testing::controlWidget(panel, field);
    const QImage fieldWithoutFocus = fieldWidget->grab().toImage();
    std::vector<int> visited;
    for (std::size_t i = 0; i < reading.size(); ++i) {
        press(Qt::Key_Tab);
        visited.push_back(focusedControl(all));
    }
    EXPECT_EQ(visited, reading);
    // The numeric field shows that typing goes to it: a frame in the colour
    // of the focus along its edge, whether or not its text is selected.
    const QColor frame = QApplication::focusWidget()->palette().highlight().color();
    const auto topEdge = [](const QImage &image) { return image.copy(0, 0, image.width(), 3); };
    EXPECT_FALSE(holdsColour(topEdge(fieldWithoutFocus), frame));
    EXPECT_TRUE(holdsColour(topEdge(fieldWidget->grab().toImage()), frame));

    press(Qt::Key_Backtab);
    EXPECT_EQ(focusedControl(all), close);
    press(Qt::Key_Backtab);
    EXPECT_EQ(focusedControl(all), apply);
}

TEST_F(ToolkitTabOrderTest, AMovedControlTakesItsNewPlaceInTheOrder)
{
    panel = ui::newPanel(0, "Moved", 100, 100, 200, 400);
    const int first = ui::newCtrl(panel, ui::ControlKind::CommandButton, "First", 20, 20);
    const int second = ui::newCtrl(panel, ui::ControlKind::CommandButton, "Second", 20, 200);
    ui::displayPanel(panel);
    ui::testing::panelWidget(panel)->activateWindow();
    QApplication::processEvents();
    ui::setCtrlAttribute(panel, first, ui::ATTR_TOP, 120);

    press(Qt::Key_Tab);
    EXPECT_EQ(focusedControl({first, second}), second);
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedControl({first, second}), first);
}

} // namespace
