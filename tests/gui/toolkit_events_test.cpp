// Events raised by the operator's actions, through real Qt input events on
// the controls' widgets.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "tests/gui/toolkit_fixture.h"
#include "tests/support/widget_events.h"

namespace
{

class ToolkitEventsTest : public ToolkitTest
{
  protected:
    double valueOf(int panel, int control)
    {
        double value = NAN;
        ui::getCtrlVal(panel, control, &value);
        return value;
    }
};

TEST_F(ToolkitEventsTest, DraggingASlideRaisesValueChangedOnEveryChangeThenOneCommit)
{
    const int main = loadRecording(uir::PANELMAIN, PANELMAIN_NUM_DLYADJ);
    QWidget *slide = ui::testing::controlWidget(main, PANELMAIN_NUM_DLYADJ);
    const double before = valueOf(main, PANELMAIN_NUM_DLYADJ);
    QTest::mousePress(slide, Qt::LeftButton, Qt::NoModifier, QPoint(60, 10));
    QTest::mouseMove(slide, QPoint(50, 10));
    QTest::mouseMove(slide, QPoint(40, 10));
    QTest::mouseRelease(slide, Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));

    const auto changes = recordedOf(ui::EVENT_VAL_CHANGED);
    EXPECT_EQ(changes.size(), 2u);
    ASSERT_EQ(recordedOf(ui::EVENT_COMMIT).size(), 1u);
    EXPECT_EQ(recordedEvents().back().event, ui::EVENT_COMMIT);
    EXPECT_EQ(recordedEvents().back().control, PANELMAIN_NUM_DLYADJ);
    EXPECT_LT(valueOf(main, PANELMAIN_NUM_DLYADJ), before);
}

TEST_F(ToolkitEventsTest, DragStepsAreWholeIncrements)
{
    const int main = loadRecording(uir::PANELMAIN, PANELMAIN_NUM_DLYADJ);
    QWidget *slide = ui::testing::controlWidget(main, PANELMAIN_NUM_DLYADJ);
    QTest::mousePress(slide, Qt::LeftButton, Qt::NoModifier, QPoint(60, 10));
    QTest::mouseMove(slide, QPoint(37, 10));
    QTest::mouseRelease(slide, Qt::LeftButton, Qt::NoModifier, QPoint(37, 10));
    const double steps = valueOf(main, PANELMAIN_NUM_DLYADJ) / -0.01;
    EXPECT_NEAR(steps, std::round(steps), 1e-9);
    EXPECT_GT(steps, 0.5);
}

TEST_F(ToolkitEventsTest, AClickWithoutMovementChangesNothing)
{
    const int main = loadRecording(uir::PANELMAIN, PANELMAIN_NUM_TUNE3);
    QTest::mouseClick(ui::testing::controlWidget(main, PANELMAIN_NUM_TUNE3), Qt::LeftButton, Qt::NoModifier,
                      QPoint(200, 10));
    EXPECT_TRUE(recordedEvents().empty());
    EXPECT_EQ(valueOf(main, PANELMAIN_NUM_TUNE3), 0.1574468085106383);
}

TEST_F(ToolkitEventsTest, AKeyboardStepMovesTheValueByTheIncrementAndCommits)
{
    const int main = loadRecording(uir::PANELMAIN, PANELMAIN_NUM_TUNE3);
    loadRecording(uir::PANELMAIN, PANELMAIN_NUM_VTH);
    QWidget *tap = ui::testing::controlWidget(main, PANELMAIN_NUM_TUNE3);
    QTest::keyClick(tap, Qt::Key_Right);
    EXPECT_EQ(valueOf(main, PANELMAIN_NUM_TUNE3), 0.1574468085106383 + 0.00075);
    QTest::keyClick(tap, Qt::Key_Down);
    QTest::keyClick(tap, Qt::Key_Down);
    EXPECT_EQ(valueOf(main, PANELMAIN_NUM_TUNE3), 0.1574468085106383 + 0.00075 - 0.00075 - 0.00075);

    QWidget *vth = ui::testing::controlWidget(main, PANELMAIN_NUM_VTH);
    ui::setCtrlCallback(main, PANELMAIN_NUM_VTH, recordEvent);
    QTest::keyClick(vth, Qt::Key_Up);
    EXPECT_EQ(valueOf(main, PANELMAIN_NUM_VTH), -1.1 + 0.01);
    EXPECT_EQ(recordedOf(ui::EVENT_COMMIT).size(), 4u);
}

TEST_F(ToolkitEventsTest, AKeyboardStepStopsAtTheLimit)
{
    const int main = loadRecording(uir::PANELMAIN, PANELMAIN_NUM_PHADJ);
    QTest::keyClick(ui::testing::controlWidget(main, PANELMAIN_NUM_PHADJ), Qt::Key_Up);
    EXPECT_EQ(valueOf(main, PANELMAIN_NUM_PHADJ), 0.0);
    EXPECT_TRUE(recordedEvents().empty());
}

TEST_F(ToolkitEventsTest, EnterInTheDisplayCommitsTheTypedValueWithinTheRange)
{
    const int main = loadRecording(uir::PANELMAIN, PANELMAIN_NUM_VTH);
    auto *display = ui::testing::controlWidget(main, PANELMAIN_NUM_VTH)->findChild<QLineEdit *>();
    ASSERT_NE(display, nullptr);
    display->selectAll();
    QTest::keyClicks(display, "-0.37");
    QTest::keyClick(display, Qt::Key_Return);
    EXPECT_EQ(valueOf(main, PANELMAIN_NUM_VTH), -0.37);
    display->selectAll();
    QTest::keyClicks(display, "5");
    QTest::keyClick(display, Qt::Key_Return);
    EXPECT_EQ(valueOf(main, PANELMAIN_NUM_VTH), 0.0);
    display->selectAll();
    QTest::keyClicks(display, "abc");
    QTest::keyClick(display, Qt::Key_Return);
    EXPECT_EQ(valueOf(main, PANELMAIN_NUM_VTH), 0.0);
    EXPECT_EQ(display->text(), "0.00");
    EXPECT_EQ(recordedOf(ui::EVENT_COMMIT).size(), 2u);
}

TEST_F(ToolkitEventsTest, AWheelNotchRaisesOneEventWithItsDirectionAndDoesNotStep)
{
    const int main = loadRecording(uir::PANELMAIN, PANELMAIN_NUM_TUNE3);
    QWidget *tap = ui::testing::controlWidget(main, PANELMAIN_NUM_TUNE3);
    sendWheel(tap, 120);
    sendWheel(tap, -120);
    sendWheel(tap->findChild<QLineEdit *>(), 120);
    const std::vector<RecordedEvent> expected = {
        {main, PANELMAIN_NUM_TUNE3, ui::EVENT_MOUSE_WHEEL_SCROLL, ui::MOUSE_WHEEL_SCROLL_UP},
        {main, PANELMAIN_NUM_TUNE3, ui::EVENT_MOUSE_WHEEL_SCROLL, ui::MOUSE_WHEEL_SCROLL_DOWN},
        {main, PANELMAIN_NUM_TUNE3, ui::EVENT_MOUSE_WHEEL_SCROLL, ui::MOUSE_WHEEL_SCROLL_UP},
    };
    EXPECT_EQ(recordedEvents(), expected);
    EXPECT_EQ(valueOf(main, PANELMAIN_NUM_TUNE3), 0.1574468085106383);
}

TEST_F(ToolkitEventsTest, FineWheelDeltasAddUpToWholeNotches)
{
    const int main = loadRecording(uir::PANELMAIN, PANELMAIN_NUM_VTH);
    QWidget *vth = ui::testing::controlWidget(main, PANELMAIN_NUM_VTH);
    sendWheel(vth, 60);
    EXPECT_TRUE(recordedEvents().empty());
    sendWheel(vth, 60);
    sendWheel(vth, -240);
    ASSERT_EQ(recordedEvents().size(), 3u);
    EXPECT_EQ(recordedEvents()[0].data1, ui::MOUSE_WHEEL_SCROLL_UP);
    EXPECT_EQ(recordedEvents()[1].data1, ui::MOUSE_WHEEL_SCROLL_DOWN);
    EXPECT_EQ(recordedEvents()[2].data1, ui::MOUSE_WHEEL_SCROLL_DOWN);
}

TEST_F(ToolkitEventsTest, ALeftDoubleClickOnASlideRaisesOneDoubleClickAndLeavesTheValue)
{
    const int main = loadRecording(uir::PANELMAIN, PANELMAIN_NUM_TUNE2);
    QWidget *tap = ui::testing::controlWidget(main, PANELMAIN_NUM_TUNE2);
    QTest::mouseDClick(tap, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    QTest::mouseDClick(tap->findChild<QLineEdit *>(), Qt::LeftButton);
    EXPECT_EQ(recordedOf(ui::EVENT_LEFT_DOUBLE_CLICK).size(), 2u);
    EXPECT_TRUE(recordedOf(ui::EVENT_COMMIT).empty());
    EXPECT_EQ(valueOf(main, PANELMAIN_NUM_TUNE2), 0.16808510638297872);
}

TEST_F(ToolkitEventsTest, ClickingButtonsAndSwitchesCommits)
{
    const int main = load(uir::PANELMAIN);
    const int controls[] = {PANELMAIN_CMDQUIT, PANELMAIN_CLK_TUNE,       PANELMAIN_RING_INV1,
                            PANELMAIN_CH11_AN, PANELMAIN_CHECKBOX_DEBUG, PANELMAIN_TOGGLEBUTTON,
                            PANELMAIN_CLOCK0};
    for (const int control : controls) {
        ui::setCtrlCallback(main, control, recordEvent);
        QWidget *widget = ui::testing::controlWidget(main, control);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }
    const auto commits = recordedOf(ui::EVENT_COMMIT);
    ASSERT_EQ(commits.size(), std::size(controls));
    for (size_t i = 0; i < commits.size(); ++i)
        EXPECT_EQ(commits[i].control, controls[i]);
    int inverted = 0, analog = 1;
    ui::getCtrlVal(main, PANELMAIN_RING_INV1, &inverted);
    ui::getCtrlVal(main, PANELMAIN_CH11_AN, &analog);
    EXPECT_EQ(inverted, 1);
    EXPECT_EQ(analog, 0);
}

TEST_F(ToolkitEventsTest, IndicatorsCannotBeOperatedAndRaiseNoEvents)
{
    const int reg = load(uir::PANEL3WIRE);
    const int main = load(uir::PANELMAIN);
    for (const int control : {PANEL3WIRE_NOT_USED, PANEL3WIRE_NOT_USED_2})
        ui::setCtrlCallback(reg, control, recordEvent);
    ui::setCtrlCallback(main, PANELMAIN_NUM_TUNE1_INDICATOR, recordEvent);
    for (const int control : {PANEL3WIRE_NOT_USED, PANEL3WIRE_NOT_USED_2}) {
        QWidget *widget = ui::testing::controlWidget(reg, control);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        QTest::keyClick(widget, Qt::Key_Space);
        int value = -1;
        ui::getCtrlVal(reg, control, &value);
        EXPECT_EQ(value, 0);
    }
    QWidget *indicator = ui::testing::controlWidget(main, PANELMAIN_NUM_TUNE1_INDICATOR);
    QTest::mousePress(indicator, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QTest::mouseMove(indicator, QPoint(120, 10));
    QTest::mouseRelease(indicator, Qt::LeftButton, Qt::NoModifier, QPoint(120, 10));
    QTest::keyClick(indicator, Qt::Key_Right);
    QTest::mouseDClick(indicator, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    sendWheel(indicator, 120);
    EXPECT_TRUE(recordedEvents().empty());
    double value = -1;
    ui::getCtrlVal(main, PANELMAIN_NUM_TUNE1_INDICATOR, &value);
    EXPECT_EQ(value, 0.0);
}

TEST_F(ToolkitEventsTest, TheNotUsedBit31SwitchCanBeFlipped)
{
    const int reg = loadRecording(uir::PANEL3WIRE, PANEL3WIRE_CH1_DIG_4);
    QWidget *widget = ui::testing::controlWidget(reg, PANEL3WIRE_CH1_DIG_4);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    int value = 0;
    ui::getCtrlVal(reg, PANEL3WIRE_CH1_DIG_4, &value);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(recordedOf(ui::EVENT_COMMIT).size(), 1u);
}

TEST_F(ToolkitEventsTest, ADimmedControlOrPanelIgnoresTheOperator)
{
    const int main = loadRecording(uir::PANELMAIN, PANELMAIN_RING_INV1);
    ui::displayPanel(main);
    QWidget *widget = ui::testing::controlWidget(main, PANELMAIN_RING_INV1);
    ui::setCtrlAttribute(main, PANELMAIN_RING_INV1, ui::ATTR_DIMMED, 1);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    ui::setCtrlAttribute(main, PANELMAIN_RING_INV1, ui::ATTR_DIMMED, 0);
    ui::setPanelAttribute(main, ui::ATTR_PANEL_DIMMED, 1);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    sendWheel(widget, 120);
    EXPECT_TRUE(recordedEvents().empty());
    ui::setPanelAttribute(main, ui::ATTR_PANEL_DIMMED, 0);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    EXPECT_EQ(recordedOf(ui::EVENT_COMMIT).size(), 1u);
}

TEST_F(ToolkitEventsTest, OfTwoControlsOnOneSpotTheFrontOneIsDrawnOnTopAndTakesTheClick)
{
    const int main = load(uir::PANELMAIN);
    ui::displayPanel(main);
    QWidget *clock0 = ui::testing::controlWidget(main, PANELMAIN_CLOCK0);
    QWidget *clock1 = ui::testing::controlWidget(main, PANELMAIN_CLOCK1);
    ASSERT_EQ(clock0->geometry(), clock1->geometry());
    const QPoint spot = clock0->geometry().center();
    QWidget *content = clock0->parentWidget();

    for (const auto &[front, back] :
         {std::pair{PANELMAIN_CLOCK1, PANELMAIN_CLOCK0}, {PANELMAIN_CLOCK0, PANELMAIN_CLOCK1}}) {
        ui::setCtrlAttribute(main, front, ui::ATTR_ZPLANE_POSITION, 0);
        ui::setCtrlAttribute(main, back, ui::ATTR_ZPLANE_POSITION, 1);
        int position = -1;
        ui::getCtrlAttribute(main, front, ui::ATTR_ZPLANE_POSITION, &position);
        EXPECT_EQ(position, 0);
        ui::getCtrlAttribute(main, back, ui::ATTR_ZPLANE_POSITION, &position);
        EXPECT_EQ(position, 1);
        EXPECT_EQ(content->childAt(spot), ui::testing::controlWidget(main, front));
    }
}

TEST_F(ToolkitEventsTest, ACallbackNamedInTheDefinitionIsFoundWhenTheEventIsRaised)
{
    const int main = load(uir::PANELMAIN);
    const ui::CtrlCallback saved = ui::testing::registeredCtrlCallback("clk_auto_tune");
    ui::registerCtrlCallback("clk_auto_tune", recordEvent);
    QWidget *button = ui::testing::controlWidget(main, PANELMAIN_CLK_TUNE);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    ui::registerCtrlCallback("clk_auto_tune", saved);
    const std::vector<RecordedEvent> expected = {{main, PANELMAIN_CLK_TUNE, ui::EVENT_COMMIT, 0}};
    EXPECT_EQ(recordedEvents(), expected);
}

} // namespace
