// The operator's actions as real Qt events on the program's widgets and menu,
// and the timers' ticks; after each one the link has done everything it
// queued, so that no apply is ever replaced by a later one of the same
// control and the driver calls come out the same on every run.
#pragma once

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/settled_link.h"
#include "tests/support/widget_events.h"
#include "ui/tick_gate.h"
#include "ui/toolkit.h"
#include "ui/toolkit_testing.h"

namespace golden
{

inline QWidget *widgetOf(int panel, int control)
{
    QWidget *widget = ui::testing::controlWidget(panel, control);
    EXPECT_NE(widget, nullptr) << "control " << control << " of panel " << panel;
    return widget;
}

// The mouse event, and what it sends reaching the board.
inline void mouseSettled(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    sendMouse(widget, type, at, buttons);
    usblink::settle();
}

// Presses the slide's track at `from`, moves through each of `path` and
// releases at its last point.
inline void drag(int panel, int control, QPoint from, const std::vector<QPoint> &path)
{
    QWidget *slide = widgetOf(panel, control);
    if (!slide)
        return;
    mouseSettled(slide, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (const QPoint &to : path)
        mouseSettled(slide, QEvent::MouseMove, to, Qt::LeftButton);
    mouseSettled(slide, QEvent::MouseButtonRelease, path.empty() ? from : path.back(), Qt::NoButton);
}

inline void click(int panel, int control)
{
    if (QWidget *widget = widgetOf(panel, control))
        QTest::mouseClick(widget, Qt::LeftButton);
    usblink::settle();
}

inline void doubleClick(int panel, int control, QPoint at)
{
    if (QWidget *widget = widgetOf(panel, control))
        QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    usblink::settle();
}

// One notch is 120 eighths of a degree, up when positive.
inline void wheel(int panel, int control, int angle)
{
    QWidget *widget = widgetOf(panel, control);
    if (!widget)
        return;
    sendWheel(widget, angle);
    usblink::settle();
}

// Chooses the menu item of this panel's menu bar that reads `text`.
inline void chooseMenuItem(int panel, const QString &text)
{
    auto *window = qobject_cast<QMainWindow *>(ui::testing::panelWidget(panel));
    ASSERT_NE(window, nullptr);
    for (QAction *action : window->menuBar()->findChildren<QAction *>()) {
        if (action->text() == text) {
            action->trigger();
            usblink::settle();
            return;
        }
    }
    ADD_FAILURE() << "no menu item " << text.toStdString();
}

// One tick of a timer, delivered although the scenario holds the timers
// back from ticking by themselves.
inline void tick(int panel, int control)
{
    ui::resetTickGate();
    fireTimerSettled(panel, control);
    ui::suspendTimerCallbacks();
}

} // namespace golden
