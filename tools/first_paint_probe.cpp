#include "tools/first_paint_probe.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace
{

constexpr int kSettleMs = 1000;

long residentKib()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

} // namespace

FirstPaintProbe::FirstPaintProbe(std::function<QWidget *()> window, std::function<void()> done)
    : window_(std::move(window)), done_(std::move(done))
{
    qApp->installEventFilter(this);
}

bool FirstPaintProbe::eventFilter(QObject *watched, QEvent *event)
{
    if (painted_ || event->type() != QEvent::Paint)
        return false;
    QWidget *target = window_();
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!target || !widget || widget->window() != target)
        return false;
    painted_ = true;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    paintNs_ = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    paintKib_ = residentKib();
    QTimer::singleShot(kSettleMs, this, &FirstPaintProbe::reportSettled);
    return false;
}

void FirstPaintProbe::reportSettled()
{
    std::printf("first-paint-ns %lld rss-kib %ld rss-1s-kib %ld\n", paintNs_, paintKib_, residentKib());
    std::fflush(stdout);
    done_();
}
