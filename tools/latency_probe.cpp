// The program as it runs, measured from the side: how long events posted to
// its user-interface thread wait before they are handled, while it idles with
// the read-back running, while a tap slider is dragged end to end with mouse
// moves at 60 Hz, and while a macro of 100 changes runs; how long after the
// drag and the macro the board keeps changing (read from the USB emulator's
// control socket); and the round trip of "TAP1?" over the remote interface
// during the idle phase. It quits through Quit at the end and prints one line
// per figure.
//
// Usage: vorx-latency-probe --emulator-control PATH --remote 127.0.0.1:PORT [program options]
#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "program/program_main.h"
#include "remote/macro_menu.h"
#include "src/app/program_ending.h"
#include "src/app/startup.h"
#include "src/app/state.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"
#include "ui/toolkit_testing.h"
#include "ui/widgets/numeric_slide.h"

namespace
{

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// ----- posted-event latency -------------------------------------------------

const QEvent::Type kProbeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

struct ProbeEvent : QEvent {
    explicit ProbeEvent(Clock::time_point posted) : QEvent(kProbeEvent), posted(posted) {}
    Clock::time_point posted;
};

class LatencyReceiver : public QObject
{
  public:
    bool event(QEvent *event) override
    {
        if (event->type() != kProbeEvent)
            return QObject::event(event);
        const double waited = millisecondsBetween(static_cast<ProbeEvent *>(event)->posted, Clock::now());
        const std::lock_guard lock(mutex);
        samples.push_back(waited);
        return true;
    }
    std::vector<double> take()
    {
        const std::lock_guard lock(mutex);
        return std::exchange(samples, {});
    }

  private:
    std::mutex mutex;
    std::vector<double> samples;
};

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

void report(const std::string &what, const std::vector<double> &values)
{
    std::printf("%s ms: p50 %.1f p99 %.1f max %.1f (n %zu)\n", what.c_str(), percentile(values, 0.5),
                percentile(values, 0.99),
                values.empty() ? 0.0 : *std::max_element(values.begin(), values.end()), values.size());
    std::fflush(stdout);
}

// ----- the emulated board, seen through the emulator's control socket -------

class EmulatorWatch
{
  public:
    explicit EmulatorWatch(const std::string &path) : path_(path) {}

    std::string state()
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
        std::string reply;
        if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
            write(fd, "state\n", 6) == 6) {
            char c = 0;
            while (read(fd, &c, 1) == 1 && c != '\n')
                reply += c;
        }
        if (fd >= 0)
            close(fd);
        return reply;
    }

    // How long after `from` the board last changed, watched until it stays
    // unchanged for `quiet`.
    double lastChangeAfter(Clock::time_point from, std::chrono::milliseconds quiet)
    {
        std::string last = state();
        Clock::time_point changed = from;
        while (Clock::now() - std::max(changed, from) < quiet) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const std::string now = state();
            if (now != last) {
                last = now;
                changed = Clock::now();
            }
        }
        return millisecondsBetween(from, changed);
    }

  private:
    std::string path_;
};

// ----- the remote interface ---------------------------------------------------

std::vector<double> tapRoundTrips(int port, std::chrono::seconds during)
{
    std::vector<double> trips;
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        std::fprintf(stderr, "vorx-latency-probe: no remote interface on port %d\n", port);
        if (fd >= 0)
            close(fd);
        return trips;
    }
    const Clock::time_point end = Clock::now() + during;
    while (Clock::now() < end) {
        const Clock::time_point sent = Clock::now();
        if (write(fd, "TAP1?\n", 6) != 6)
            break;
        char c = 0;
        while (read(fd, &c, 1) == 1 && c != '\n') {
        }
        trips.push_back(millisecondsBetween(sent, Clock::now()));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    close(fd);
    return trips;
}

// ----- the probe --------------------------------------------------------------

template <typename F> void onInterfaceThread(F action)
{
    QMetaObject::invokeMethod(qApp, action, Qt::BlockingQueuedConnection);
}

void postMouse(QWidget *widget, QEvent::Type type, QPoint at)
{
    const QPointF local(at);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QCoreApplication::postEvent(widget, new QMouseEvent(type, local, widget->mapToGlobal(local),
                                                        Qt::LeftButton, held, Qt::NoModifier));
}

// Drags the slide from its low end to its high end in `moves` mouse moves, 60 a second.
void dragEndToEnd(QWidget *slideWidget, int moves)
{
    auto *slide = static_cast<ui::NumericSlide *>(slideWidget);
    const int length = slide->trackLength();
    const bool vertical = slide->height() > slide->width();
    const QPoint press = vertical ? QPoint(slide->width() / 2, length / 2) : QPoint(length / 2, 10);
    auto along = [&](int pixels) {
        return vertical ? QPoint(press.x(), press.y() - pixels) : QPoint(press.x() + pixels, press.y());
    };
    postMouse(slideWidget, QEvent::MouseButtonPress, press);
    const auto period = std::chrono::microseconds(1000000 / 60);
    Clock::time_point next = Clock::now();
    for (int i = 0; i <= moves; ++i) {
        postMouse(slideWidget, QEvent::MouseMove, along(-length + 2 * length * i / moves));
        next += period;
        std::this_thread::sleep_until(next);
    }
    postMouse(slideWidget, QEvent::MouseButtonRelease, along(length));
}

std::string macroOfChanges(int count)
{
    const std::string path = "latency-probe-macro.txt";
    std::ofstream macro(path);
    for (int i = 0; i < count; ++i)
        macro << (i % 2 ? "TAP1 0.1" : "TAP1 0.3") << (i % 4 < 2 ? "" : "5") << "\n";
    return path;
}

struct Options {
    std::string emulatorControl;
    int port = 0;
};

Options probeOptions(int argc, char **argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--emulator-control") == 0)
            options.emulatorControl = argv[i + 1];
        if (std::strcmp(argv[i], "--remote") == 0)
            options.port =
                std::atoi(std::strrchr(argv[i + 1], ':') ? std::strrchr(argv[i + 1], ':') + 1 : argv[i + 1]);
    }
    return options;
}

// The program's own arguments: everything but --emulator-control PATH.
std::vector<char *> programArguments(int argc, char **argv)
{
    std::vector<char *> arguments;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--emulator-control") == 0) {
            ++i;
            continue;
        }
        arguments.push_back(argv[i]);
    }
    arguments.push_back(nullptr);
    return arguments;
}

void runPhases(const Options &options, LatencyReceiver &receiver, std::atomic<bool> &posting)
{
    EmulatorWatch board(options.emulatorControl);
    std::this_thread::sleep_for(std::chrono::seconds(4)); // start-up, restore, the first read-backs
    receiver.take();

    std::vector<double> trips;
    std::thread client([&] { trips = tapRoundTrips(options.port, std::chrono::seconds(10)); });
    std::this_thread::sleep_for(std::chrono::seconds(10));
    client.join();
    report("idle with read-back: event latency", receiver.take());
    report("TAP1? round trip during read-backs", trips);

    QWidget *slide = nullptr;
    onInterfaceThread([&slide] { slide = ui::testing::controlWidget(PANELMAIN, PANELMAIN_NUM_TUNE1); });
    dragEndToEnd(slide, 120);
    const Clock::time_point dragEnd = Clock::now();
    const double dragLag = board.lastChangeAfter(dragEnd, std::chrono::milliseconds(1500));
    report("dragging Tap 1 end to end at 60 Hz: event latency", receiver.take());

    std::printf("drag end to board final: %.1f ms\n", dragLag);

    const std::string macro = macroOfChanges(100);
    ui::testing::setFileSelectHandler([macro](const std::string &, ui::FileSelectMode, std::string *path) {
        *path = macro;
        return 1;
    });
    const Clock::time_point macroStart = Clock::now();
    QMetaObject::invokeMethod(
        qApp, [] { remote::RunMacro(0, 0, nullptr, 0); }, Qt::QueuedConnection);
    const double macroLag = board.lastChangeAfter(macroStart, std::chrono::milliseconds(1500));
    report("macro of 100 changes: event latency", receiver.take());
    std::printf("macro start to board final: %.1f ms\n", macroLag);
    std::fflush(stdout);

    posting = false;
    QMetaObject::invokeMethod(
        qApp, [] { QuitAll(PANELMAIN, PANELMAIN_CMDQUIT, ui::EVENT_COMMIT, nullptr, 0, 0); },
        Qt::QueuedConnection);
}

} // namespace

int main(int argc, char **argv)
{
    const Options options = probeOptions(argc, argv);
    if (options.emulatorControl.empty() || options.port == 0) {
        std::fprintf(stderr, "usage: vorx-latency-probe --emulator-control PATH --remote 127.0.0.1:PORT\n");
        return 2;
    }
    std::vector<char *> arguments = programArguments(argc, argv);
    int count = static_cast<int>(arguments.size()) - 1;
    QApplication app(count, arguments.data());
    ui::testing::setMessageHandler([](const std::string &, const std::string &) {});
    LatencyReceiver receiver;
    std::atomic<bool> posting = true;
    std::thread poster([&] {
        while (posting) {
            QCoreApplication::postEvent(&receiver, new ProbeEvent(Clock::now()));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    std::thread phases([&] { runPhases(options, receiver, posting); });
    const int status = ProgramMain(count, arguments.data());
    posting = false;
    phases.join();
    poster.join();
    return status;
}
