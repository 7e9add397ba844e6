// What a person's mouse does to a widget, sent as Qt would send it: a button
// pressed, moved or released at a point, a wheel turned over the middle.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

// The left button pressed, moved with or released at `at` (in the widget's
// coordinates); `buttons` are those held after the event.
inline void sendMouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The wheel turned over the widget's middle: 120 eighths of a degree a
// notch, up when positive.
inline void sendWheel(QWidget *widget, int angle)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}
