// The journal of undo steps: each a named change of the panels' settings from
// one value to another, the newest last, with the steps undone kept for redo
// until a new step replaces them. Pure data.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "src/app/undo_settings.h"

namespace undo
{

using Clock = std::chrono::steady_clock;

struct Step {
    std::string name;
    PanelSettings before;
    PanelSettings after;
    std::optional<int> item; // the item the step changed; none for a compound step
    SentCodes codesBefore{};
    SentCodes codesAfter{};
};

// Wheel notches on one control within this time of the last one make one step.
constexpr Clock::duration kWheelBurst = std::chrono::seconds(1);

class Journal
{
  public:
    // The oldest steps go beyond the capacity.
    explicit Journal(std::size_t capacity) : capacity_(capacity) {}

    // A new step: the steps undone are forgotten.
    void record(Step step);
    // A wheel notch's step at `now`: merged into the last step when that was a
    // notch of the same control within kWheelBurst and nothing was undone since.
    void recordWheel(Step step, int control, Clock::time_point now);

    // The step an undo puts back and the one a redo makes again.
    const Step *undoable() const;
    const Step *redoable() const;
    // Moves back over the last step done, or forward over the next undone one.
    void stepBack();
    void stepForward();

    std::size_t size() const { return steps_.size(); }
    std::size_t doneCount() const { return done_; }
    const Step &at(std::size_t index) const { return steps_[index]; }

  private:
    struct Wheel {
        int control;
        Clock::time_point last;
    };

    std::size_t capacity_;
    std::deque<Step> steps_;
    std::size_t done_ = 0; // the steps done, from the oldest; the rest were undone
    std::optional<Wheel> wheel_;
};

} // namespace undo
