// Operator actions as real Qt events on the widgets, each reaching the
// virtual board through the callbacks.
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "tests/gui/board_control_fixture.h"
#include "tests/support/settled_link.h"
#include "tests/support/widget_events.h"

namespace
{

class OperatorEvents : public BoardControlTest
{
  protected:
    void SetUp() override
    {
        BoardControlTest::SetUp();
        ui::displayPanel(PANELMAIN);
        ui::displayPanel(PANEL3WIRE);
    }

    static QWidget *widget(int panel, int control)
    {
        QWidget *w = ui::testing::controlWidget(panel, control);
        EXPECT_NE(w, nullptr);
        return w;
    }

    // What the window shows of a widget now: its part of the window's
    // backing store, as painted so far.
    static QImage onScreen(QWidget *w)
    {
        QWidget *window = w->window();
        QApplication::processEvents();
        const QPixmap shown = window->screen()->grabWindow(window->winId());
        return shown.copy(QRect(w->mapTo(window, QPoint(0, 0)), w->size())).toImage();
    }

    static int darkPixels(const QImage &image)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
        return count;
    }
};

TEST_F(OperatorEvents, DraggingATapSliderLoadsItsChannelOnEveryChange)
{
    ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_TUNE1, 0.0);
    QWidget *slide = widget(PANELMAIN, PANELMAIN_NUM_TUNE1);
    const QPoint start(5, 10); // the thumb at the left end of the track
    sendMouse(slide, QEvent::MouseButtonPress, start, Qt::LeftButton);
    sendMouse(slide, QEvent::MouseMove, start + QPoint(20, 0), Qt::LeftButton);
    const size_t loadsWhileDragging = registerLoads();
    sendMouse(slide, QEvent::MouseMove, start + QPoint(40, 0), Qt::LeftButton);
    sendMouse(slide, QEvent::MouseButtonRelease, start + QPoint(40, 0), Qt::NoButton);

    const double dragged = value(PANELMAIN, PANELMAIN_NUM_TUNE1);
    ASSERT_GT(dragged, 0.0);
    ASSERT_LT(dragged, 0.125);
    EXPECT_EQ(loadsWhileDragging, 1u);
    EXPECT_EQ(registerLoads(), 3u); // two changes and the release
    EXPECT_EQ(loadedCode(9), static_cast<int>(4095 - 32760 * dragged));
    EXPECT_DOUBLE_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE1_INDICATOR), dragged);
}

TEST_F(OperatorEvents, AWheelNotchStepsTheSliderAndLoadsIt)
{
    ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_VTH, -1.1);
    sendWheel(widget(PANELMAIN, PANELMAIN_NUM_VTH), 120);
    EXPECT_NEAR(value(PANELMAIN, PANELMAIN_NUM_VTH), -1.09, 1e-12);
    EXPECT_EQ(loadedCode(8), static_cast<int>(4095 - 975 * (-1.09 + 4.2)));
    EXPECT_EQ(registerLoads(), 1u);

    sendWheel(widget(PANELMAIN, PANELMAIN_NUM_VTH), -240);
    EXPECT_NEAR(value(PANELMAIN, PANELMAIN_NUM_VTH), -1.11, 1e-12);
    EXPECT_EQ(registerLoads(), 3u);
}

TEST_F(OperatorEvents, ADoubleClickOpensTheFinePanelWhoseSliderReachesTheBoard)
{
    ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_VTH, -1.1);
    QTest::mouseDClick(widget(PANELMAIN, PANELMAIN_NUM_VTH), Qt::LeftButton, Qt::NoModifier, QPoint(10, 30));
    ASSERT_NE(FinePanel, 0);
    EXPECT_EQ(ZoomedControl, PANELMAIN_NUM_VTH);

    QWidget *fine = widget(FinePanel, FineSlider);
    const QPoint middle(20, 10);
    settledBoard().clearHistory();
    sendMouse(fine, QEvent::MouseButtonPress, middle, Qt::LeftButton);
    sendMouse(fine, QEvent::MouseMove, middle + QPoint(100, 0), Qt::LeftButton);
    sendMouse(fine, QEvent::MouseButtonRelease, middle + QPoint(100, 0), Qt::NoButton);
    const double moved = value(PANELMAIN, PANELMAIN_NUM_VTH);
    EXPECT_GT(moved, -1.1);
    EXPECT_DOUBLE_EQ(moved, value(FinePanel, FineSlider));
    EXPECT_EQ(loadedCode(8), static_cast<int>(4095 - 975 * (moved + 4.2)));
    EXPECT_EQ(registerLoads(), 2u);

    QTest::mouseClick(widget(FinePanel, FineCloseButton), Qt::LeftButton);
    EXPECT_EQ(FinePanel, 0);
}

TEST_F(OperatorEvents, ClickingTheClockButtonInFrontSelectsTheOtherClock)
{
    QTest::mouseClick(widget(PANELMAIN, PANELMAIN_CLOCK0), Qt::LeftButton);
    EXPECT_TRUE(bit(chipRegister(), 24));
    EXPECT_EQ(switchValue(PANELMAIN, PANELMAIN_clock1_LED), 1);

    QTest::mouseClick(widget(PANELMAIN, PANELMAIN_CLOCK1), Qt::LeftButton);
    EXPECT_FALSE(bit(chipRegister(), 24));
    EXPECT_EQ(switchValue(PANELMAIN, PANELMAIN_clock0_LED), 1);
    EXPECT_EQ(registerLoads(), 2u);
}

TEST_F(OperatorEvents, TheClockSelectorShowsItsPictureAfterSwitchingBackToClock0)
{
    ui::hidePanel(PANEL3WIRE);
    ui::displayPanel(PANELMAIN);
    QWidget *clock0 = widget(PANELMAIN, PANELMAIN_CLOCK0);
    QWidget *clock1 = widget(PANELMAIN, PANELMAIN_CLOCK1);
    const int drawnAtStart = darkPixels(onScreen(clock0));
    ASSERT_GT(drawnAtStart, 200);
    QTest::mouseClick(clock0, Qt::LeftButton);
    EXPECT_GT(darkPixels(onScreen(clock1)), drawnAtStart * 9 / 10);
    // The click gave clock 1 the focus; dimming it hands the focus on to clock 0.
    QTest::mouseClick(clock1, Qt::LeftButton);
    EXPECT_GT(darkPixels(onScreen(clock0)), drawnAtStart * 9 / 10);
}

TEST_F(OperatorEvents, ClickingARegisterSwitchLoadsItsBitAndSetsItsTwin)
{
    QTest::mouseClick(widget(PANEL3WIRE, PANEL3WIRE_RING_INV1), Qt::LeftButton);
    EXPECT_EQ(chipRegister(), 1u << 30);
    EXPECT_EQ(switchValue(PANELMAIN, PANELMAIN_RING_INV1), 1);
    EXPECT_EQ(registerLoads(), 1u);
}

} // namespace
