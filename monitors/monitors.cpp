#include "monitors/monitors.h"

#include <QPointer>

#include "monitors/monitors_testing.h"
#include "monitors/readings_log.h"
#include "monitors/sample_ring.h"
#include "src/app/readback_results.h"
#include "ui/file_types.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace monitors
{
namespace
{

constexpr const char *kLogTitle = "Readings Log";
constexpr const char *kLogNote = "readings log";

Clock::time_point systemNow()
{
    return Clock::now();
}

void showLogState();

void complainAboutLog(const std::string &text)
{
    ui::messagePopup(kLogTitle, text);
    showLogState();
}

struct Monitors {
    std::function<Clock::time_point()> clock = systemNow;
    SampleRing history{kHistoryCapacity};
    ReadingsLog log{complainAboutLog};
    // Lives until the process ends, like the application object; tests
    // discard it.
    QPointer<MonitorsWindow> window;
    bool listening = false;
};

Monitors &state()
{
    static Monitors instance;
    return instance;
}

void receive(const ReadbackResult &result)
{
    Monitors &m = state();
    const Sample sample{m.clock(), result.boardConnected, result.dieTemperature, result.dutyCycle1,
                        result.dutyCycle2};
    m.history.push(sample);
    m.log.append(sample, result.boardDescription, result.boardSerial);
    if (m.window)
        m.window->sampleAdded(result.boardDescription);
}

// While a log runs the main panel's status strip names its file, "Stop
// Logging" can be chosen and "Log Readings..." cannot (it would switch files).
void showLogState()
{
    const ReadingsLog &log = state().log;
    const int panel = ui::panelOfMenuBar(uir::MENUBAR);
    ui::setPanelStatusNote(panel, kLogNote,
                           log.running() ? "Logging readings to " + ui::fileName(log.path()) : "");
    ui::setMenuItemDimmed(uir::MENUBAR, MENUBAR_MENU1_2_STOP_LOGGING, !log.running());
    ui::setMenuItemDimmed(uir::MENUBAR, MENUBAR_MENU1_2_LOG_READINGS, log.running());
}

} // namespace

void testing::setClock(std::function<Clock::time_point()> clock)
{
    state().clock = clock ? std::move(clock) : systemNow;
}

const SampleRing &testing::history()
{
    return state().history;
}

const ReadingsLog &testing::readingsLog()
{
    return state().log;
}

MonitorsWindow *testing::window()
{
    return state().window.data();
}

void testing::reset()
{
    Monitors &m = state();
    m.log.stop();
    m.history.clear();
    delete m.window.data();
    m.clock = systemNow;
    clearReadbackListeners();
    m.listening = false;
}

} // namespace monitors

using namespace monitors;

void startMonitors(const std::string &logReadingsFile)
{
    Monitors &m = state();
    if (!m.listening) {
        addReadbackListener(receive);
        m.listening = true;
    }
    ui::registerMenuCallback("open_monitors_window", open_monitors_window);
    ui::registerMenuCallback("log_readings", log_readings);
    ui::registerMenuCallback("stop_logging", stop_logging);
    if (!logReadingsFile.empty())
        m.log.start(logReadingsFile);
    showLogState();
}

void open_monitors_window(int, int, void *, int)
{
    Monitors &m = state();
    if (!m.window)
        m.window = new MonitorsWindow(m.history, [] { return state().clock(); });
    m.window->show();
    m.window->raise();
    m.window->activateWindow();
}

void log_readings(int, int, void *, int)
{
    std::string path;
    if (ui::fileSelectPopup("", "*.csv", "Log Readings", ui::FileSelectMode::Append, &path) == 1)
        state().log.start(path);
    showLogState();
}

void stop_logging(int, int, void *, int panel)
{
    ReadingsLog &log = state().log;
    if (!log.running())
        return;
    const std::string name = ui::fileName(log.path());
    log.stop();
    showLogState();
    ui::showPanelMessage(panel, "Stopped logging readings; they are in " + name);
}
