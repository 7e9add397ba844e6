// Reports when a window is first painted: the wall-clock time in nanoseconds
// and the process's resident memory at that moment, as one line on stdout:
//   first-paint-ns <ns> rss-kib <kib>
// then calls `done`.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

class FirstPaintProbe : public QObject {
public:
    FirstPaintProbe(std::function<QWidget *()> window, std::function<void()> done);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<QWidget *()> window_;
    std::function<void()> done_;
    bool reported_ = false;
};
