#include "src/app/undo_recording.h"

#include <QObject>
#include <optional>

#include "src/app/state.h"
#include "src/app/undo_journal.h"
#include "src/app/undo_restore.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace undo
{
namespace
{

struct Recording {
    Journal journal{kJournalCapacity};
    std::optional<PanelSettings> last; // the settings after the last step; none before start-up ends
    SentCodes lastCodes;               // the codes sent by then
    int quiet = 0;                     // > 0 while a compound step, an undo or a redo runs
};

Recording &recording()
{
    static Recording state;
    return state;
}

// A name shown in a menu keeps its ampersands.
std::string menuText(const std::string &name)
{
    std::string text;
    for (const char c : name) {
        if (c == '&')
            text += '&';
        text += c;
    }
    return text;
}

// "&Undo Tap 1: ..." and dimmed "&Undo" when there is no step.
void showInMenu(int item, const std::string &text, const std::optional<std::string> &step)
{
    ui::setMenuItemText(uir::MENUBAR, item, step ? text + " " + menuText(*step) : text);
    ui::setMenuItemDimmed(uir::MENUBAR, item, !step);
}

void showStepsInMenu()
{
    static QObject menuItems;
    ui::redrawOnce(&menuItems, [] {
        showInMenu(MENUBAR_EDIT_UNDO, "&Undo", undoName());
        showInMenu(MENUBAR_EDIT_REDO, "&Redo", redoName());
    });
}

bool journalOpen()
{
    return recording().last.has_value() && recording().quiet == 0;
}

// The acted item names the step when it changed; otherwise the first that did.
std::optional<Step> stepTo(const PanelSettings &now, std::optional<int> acted)
{
    const PanelSettings &before = *recording().last;
    const std::optional<int> first = firstDifference(before, now);
    if (!first)
        return std::nullopt;
    const int named = acted && before.values[*acted] != now.values[*acted] ? *acted : *first;
    return Step{changeText(named, before.values[named], now.values[named]),
                before,
                now,
                named,
                recording().lastCodes,
                currentCodes()};
}

// Runs the action with recording held.
void quietly(const std::function<void()> &action)
{
    ++recording().quiet;
    action();
    --recording().quiet;
}

// The settings and codes a step left are where the next one starts.
void holdAsLast(const Step &step)
{
    recording().last = step.after;
    recording().lastCodes = step.codesAfter;
}

void record(Step step)
{
    holdAsLast(step);
    recording().journal.record(std::move(step));
    showStepsInMenu();
}

// A change that reached no record point yet is a step of its own, so that an
// undo puts back what the panels show.
void recordPending()
{
    if (std::optional<Step> step = stepTo(currentSettings(), std::nullopt))
        record(std::move(*step));
}

enum class Direction { Back, Forward };

// Brings the panels and the board to the settings before the step (back) or
// after it (forward), and moves the journal over it. Gives the step's name.
std::string crossStep(const Step &step, Direction direction)
{
    const std::string name = step.name;
    quietly([&step, direction] {
        if (direction == Direction::Back)
            bringPanelTo(step.before, step.codesBefore, step.item);
        else
            bringPanelTo(step.after, step.codesAfter, step.item);
    });
    if (direction == Direction::Back)
        recording().journal.stepBack();
    else
        recording().journal.stepForward();
    recording().last = currentSettings();
    recording().lastCodes = currentCodes();
    showStepsInMenu();
    return name;
}

// The pre-buffer mode switch's callback.
int recordModeCommit(int panel, int control, int event, void *, int, int)
{
    if (event == ui::EVENT_COMMIT)
        recordChange(panel, control);
    return 0;
}

} // namespace

void startJournal()
{
    ui::setCtrlCallback(PANEL3WIRE, PANEL3WIRE_PREBUF_CTRL, recordModeCommit);
    recording().last = currentSettings();
    recording().lastCodes = currentCodes();
    showStepsInMenu();
}

void recordChange(int panel, int control, Change change)
{
    if (!journalOpen())
        return;
    std::optional<Step> step = stepTo(currentSettings(), itemOfControl(panel, control));
    if (!step) {
        // Codes sent without a change of a setting (the replay to a board
        // of the other chip) are what the next step starts from.
        recording().lastCodes = currentCodes();
        return;
    }
    if (change == Change::Reset)
        step->name = "Reset " + step->name;
    if (change != Change::WheelNotch) {
        record(std::move(*step));
        return;
    }
    holdAsLast(*step);
    recording().journal.recordWheel(std::move(*step), panel << 16 | control, Clock::now());
    showStepsInMenu();
}

void recordCompound(const std::string &name, const std::function<void()> &change)
{
    if (!journalOpen()) {
        change();
        return;
    }
    recordPending();
    quietly(change);
    const PanelSettings now = currentSettings();
    if (now != *recording().last)
        record(Step{name, *recording().last, now, std::nullopt, recording().lastCodes, currentCodes()});
}

std::optional<std::string> undoStep()
{
    if (!journalOpen())
        return std::nullopt;
    recordPending();
    const Step *step = recording().journal.undoable();
    if (!step)
        return std::nullopt;
    return crossStep(*step, Direction::Back);
}

std::optional<std::string> redoStep()
{
    if (!journalOpen())
        return std::nullopt;
    // A change since the undo ends what can be redone.
    recordPending();
    const Step *step = recording().journal.redoable();
    if (!step)
        return std::nullopt;
    return crossStep(*step, Direction::Forward);
}

std::optional<std::string> undoName()
{
    const Step *step = recording().journal.undoable();
    return step ? std::optional(step->name) : std::nullopt;
}

std::optional<std::string> redoName()
{
    const Step *step = recording().journal.redoable();
    return step ? std::optional(step->name) : std::nullopt;
}

std::vector<std::string> stepNames()
{
    std::vector<std::string> names;
    const Journal &journal = recording().journal;
    for (std::size_t i = 0; i < journal.size(); ++i)
        names.push_back(journal.at(i).name);
    return names;
}

int stepsDone()
{
    return static_cast<int>(recording().journal.doneCount());
}

void resetJournal()
{
    recording() = Recording{};
}

} // namespace undo
