#include "ui/ending_requests.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "ui/toolkit.h"

namespace ui
{
namespace
{

constexpr int kTerminationSignals[] = {SIGTERM, SIGHUP, SIGINT};

int wakePipe[2] = {-1, -1};
QSocketNotifier *wakeNotifier = nullptr;
std::function<void()> terminationHandler;
std::function<void()> exitHandler;

void wakeEventLoop(int signal)
{
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &byte, 1);
    errno = savedErrno;
}

void drainWakePipe()
{
    char bytes[64];
    while (::read(wakePipe[0], bytes, sizeof bytes) > 0) {
    }
}

bool openWakePipe()
{
    if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        wakePipe[0] = wakePipe[1] = -1;
        return false;
    }
    return true;
}

void exitedFromEventLoop()
{
    if (eventLoopRunning() && exitHandler) {
        const std::function<void()> handler = std::move(exitHandler);
        exitHandler = nullptr;
        handler();
    }
}

} // namespace

void catchTerminationSignals()
{
    if (wakePipe[0] >= 0 || !openWakePipe())
        return;
    struct sigaction action = {};
    action.sa_handler = wakeEventLoop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kTerminationSignals)
        sigaction(signal, &action, nullptr);
}

void onTerminationSignal(std::function<void()> handler)
{
    terminationHandler = std::move(handler);
    catchTerminationSignals();
    if (wakePipe[0] < 0 || wakeNotifier)
        return;
    wakeNotifier = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(wakeNotifier, &QSocketNotifier::activated, [] {
        drainWakePipe();
        if (terminationHandler)
            terminationHandler();
    });
}

void onSessionSaveRequest(std::function<void()> handler)
{
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!application)
        return;
    QObject::connect(application, &QGuiApplication::commitDataRequest, application,
                     [handler = std::move(handler)](QSessionManager &) { handler(); });
}

void onExitFromEventLoop(std::function<void()> handler)
{
    static const bool registered = std::atexit(exitedFromEventLoop) == 0;
    if (registered)
        exitHandler = std::move(handler);
}

} // namespace ui
