// Starting the toolkit and running its event loop.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "ui/toolkit.h"
#include "ui/toolkit_testing.h"

namespace ui
{
namespace
{

bool displayAvailable()
{
    const auto set = [](const char *name) {
        const char *value = std::getenv(name);
        return value && *value;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

constexpr const char *kHowToStart =
    "No display found: run under xvfb-run, or set QT_QPA_PLATFORM=offscreen\n";

// What the platform reports while the application starts is held back: when
// it cannot start (a display that does not answer, say) the program ends as
// when no display is set, with the one line that says how to start it,
// instead of the platform's abort; otherwise the reports are passed on.
class StartReports
{
  public:
    StartReports() { previous_ = qInstallMessageHandler(&StartReports::hold); }
    ~StartReports()
    {
        qInstallMessageHandler(previous_);
        for (const Report &report : held_)
            qt_message_output(report.type, QMessageLogContext(), report.text);
        held_.clear();
    }
    StartReports(const StartReports &) = delete;
    StartReports &operator=(const StartReports &) = delete;

  private:
    struct Report {
        QtMsgType type;
        QString text;
    };
    static void hold(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type == QtFatalMsg) {
            std::fputs(kHowToStart, stderr);
            std::fflush(stderr);
            std::_Exit(255);
        }
        held_.push_back({type, text});
    }
    static inline QtMessageHandler previous_ = nullptr;
    static inline std::vector<Report> held_;
};

} // namespace

int startToolkit(int argc, char **argv)
{
    if (QApplication::instance())
        return 0;
    if (!displayAvailable()) {
        std::fputs(kHowToStart, stderr);
        return -1;
    }
    // QApplication keeps a reference to argc for its whole life.
    static int applicationArgc = argc;
    const StartReports reports;
    new QApplication(applicationArgc, argv);
    return 0;
}

namespace
{
bool loopRunning = false;
// An ending asked for before the main loop runs (from a box's modal loop at
// start-up): the main loop then returns at once.
std::optional<int> earlyQuitCode;
} // namespace

int runUserInterface()
{
    if (const std::optional<int> code = std::exchange(earlyQuitCode, std::nullopt))
        return *code;
    QApplication::setQuitOnLastWindowClosed(false);
    loopRunning = true;
    const int code = QApplication::exec();
    loopRunning = false;
    return code;
}

bool eventLoopRunning()
{
    return loopRunning;
}

void testing::forgetEarlyQuit()
{
    earlyQuitCode.reset();
}

void quitUserInterface(int code)
{
    if (!loopRunning)
        earlyQuitCode = code;
    QApplication::exit(code);
}

} // namespace ui
