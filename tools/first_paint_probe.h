// Reports when a window is first painted: the wall-clock time in nanoseconds,
// the process's resident memory at that moment and one second later (the
// event loop running meanwhile, timers included), as one line on stdout:
//   first-paint-ns <ns> rss-kib <kib> rss-1s-kib <kib>
// then calls `done`.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

class FirstPaintProbe : public QObject
{
  public:
    FirstPaintProbe(std::function<QWidget *()> window, std::function<void()> done);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void reportSettled();

    std::function<QWidget *()> window_;
    std::function<void()> done_;
    bool painted_ = false;
    long long paintNs_ = 0;
    long paintKib_ = 0;
};
