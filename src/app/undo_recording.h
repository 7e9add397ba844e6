// The program's journal of undo steps: every change of a setting becomes one
// step, whoever made it (the person, a remote client, a macro), and undo and
// redo put the panels and the board back through the controls' own
// operations. The Edit menu's Undo and Redo items name the step they act on.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace undo
{

// Steps kept; the oldest go beyond it.
constexpr int kJournalCapacity = 500;

// From here on changes are steps: the panels as start-up leaves them are
// where undoing stops. Before it nothing is recorded. The pre-buffer mode
// switch, whose change the next tap's apply reads and nothing else acts on,
// gets a callback that records its commit.
void startJournal();

// How a control's change came.
enum class Change {
    Commit,     // the person's or an operator's action on it
    WheelNotch, // a notch of the wheel over it
    Reset,      // its reset to the value its definition gives
};

// A control's change has ended (a click, a drag's release, a value typed, a
// notch of the wheel): the settings' difference from the last step, if any,
// becomes a step named after the control's item ("Reset " first for a reset).
void recordChange(int panel, int control, Change change = Change::Commit);

// Runs a change of many settings (a settings load, *RST, a reset) as one
// step of the given name, however many controls it operates.
void recordCompound(const std::string &name, const std::function<void()> &change);

// Undoes the last step, or redoes the last undone; gives the step's name,
// nothing when there is none.
std::optional<std::string> undoStep();
std::optional<std::string> redoStep();

// The names of the steps an undo and a redo would act on now.
std::optional<std::string> undoName();
std::optional<std::string> redoName();

// The steps' names, the oldest first, and how many of them are done (the
// rest were undone and can be redone).
std::vector<std::string> stepNames();
int stepsDone();

// Forgets every step and stops recording (tests).
void resetJournal();

} // namespace undo
