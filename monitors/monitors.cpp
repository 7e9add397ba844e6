#include "monitors/monitors.h"

#include <QPointer>

#include "monitors/limits_in_force.h"
#include "monitors/limits_store.h"
#include "monitors/limits_window.h"
#include "monitors/monitors_testing.h"
#include "monitors/note_window.h"
#include "monitors/operator_notes.h"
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
constexpr const char *kLimitNote = "limits";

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
    LimitWatch limits;
    unsigned long trips = 0;
    // Lives until the process ends, like the application object; tests
    // discard it.
    QPointer<MonitorsWindow> window;
    QPointer<LimitsWindow> limitsWindow;
    QPointer<NoteWindow> noteWindow;
    NoteList notes;
    bool listening = false;
};

Monitors &state()
{
    static Monitors instance;
    return instance;
}

// A crossed limit has a note of its own on the main panel's status strip, in
// red, for as long as it stays crossed.
void showLimitState(const std::string &crossings)
{
    ui::setPanelStatusNote(
        ui::panelOfMenuBar(uir::MENUBAR), kLimitNote,
        crossings.empty() ? "" : "<span style=\"color: red;\">Limit crossed: " + crossings + "</span>");
}

void receive(const ReadbackResult &result)
{
    Monitors &m = state();
    const Sample sample{m.clock(), result.boardConnected, result.dieTemperature, result.dutyCycle1,
                        result.dutyCycle2};
    m.history.push(sample);
    const LimitVerdict verdict = m.limits.check(sample);
    const std::string crossings = crossingsText(m.limits.limits(), verdict, sample);
    m.log.append(sample, result.boardDescription, result.boardSerial, crossings);
    showLimitState(crossings);
    if (verdict.tripped)
        ++m.trips;
    if (m.limits.limits().anyEnabled() && sample.boardConnected)
        respondToLimits(verdict.allWithin, verdict.tripped, m.limits.limits().action);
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

const LimitSettings &limitsInForce()
{
    return state().limits.limits();
}

void setLimitsInForce(const LimitSettings &limits)
{
    state().limits.setLimits(limits);
    saveLimits(limits);
    showLimitState("");
    if (state().window)
        state().window->showLatest();
}

bool limitCrossed(Reading reading)
{
    return state().limits.crossed(reading);
}

unsigned long limitTrips()
{
    return state().trips;
}

std::string writeNote(const std::string &text)
{
    const std::string refusal = noteRefusal(text);
    if (!refusal.empty())
        return refusal;
    Monitors &m = state();
    const Note note{m.clock(), text};
    m.notes.add(note);
    m.log.appendNote(note.time, note.text);
    if (m.window)
        m.window->notesChanged();
    return {};
}

const NoteList &notes()
{
    return state().notes;
}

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

NoteWindow *testing::noteWindow()
{
    return state().noteWindow.data();
}

LimitsWindow *testing::limitsWindow()
{
    return state().limitsWindow.data();
}

void testing::reset()
{
    Monitors &m = state();
    m.log.stop();
    m.history.clear();
    delete m.window.data();
    delete m.limitsWindow.data();
    delete m.noteWindow.data();
    m.notes.clear();
    m.clock = systemNow;
    m.limits.setLimits(LimitSettings{});
    m.trips = 0;
    setLimitResponse({});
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
    m.limits.setLimits(loadLimits());
    ui::registerMenuCallback("open_monitors_window", open_monitors_window);
    ui::registerMenuCallback("log_readings", log_readings);
    ui::registerMenuCallback("stop_logging", stop_logging);
    ui::registerMenuCallback("open_limits_window", open_limits_window);
    ui::registerMenuCallback("open_note_window", open_note_window);
    if (!logReadingsFile.empty())
        m.log.start(logReadingsFile);
    showLogState();
}

void open_monitors_window(int, int, void *, int)
{
    Monitors &m = state();
    if (!m.window)
        m.window = new MonitorsWindow(m.history, m.notes, [] { return state().clock(); });
    m.window->show();
    m.window->raise();
    m.window->activateWindow();
}

void open_limits_window(int, int, void *, int)
{
    Monitors &m = state();
    if (!m.limitsWindow)
        m.limitsWindow = new LimitsWindow;
    m.limitsWindow->showLimits(limitsInForce());
    m.limitsWindow->show();
    m.limitsWindow->raise();
    m.limitsWindow->activateWindow();
}

void open_note_window(int, int, void *, int)
{
    Monitors &m = state();
    if (!m.noteWindow)
        m.noteWindow = new NoteWindow;
    m.noteWindow->show();
    m.noteWindow->raise();
    m.noteWindow->activateWindow();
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
