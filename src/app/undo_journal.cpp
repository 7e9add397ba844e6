/*
 * Keeps the steps in one deque that done_ splits into those done and those undone, so undo and
 * redo move only this index and leave applying the settings to the caller.
 */
#include "src/app/undo_journal.h"

namespace undo
{

void Journal::record(Step step)
{
    steps_.resize(done_);
    steps_.push_back(std::move(step));
    if (steps_.size() > capacity_)
        steps_.pop_front();
    done_ = steps_.size();
    wheel_.reset();
}

void Journal::recordWheel(Step step, int control, Clock::time_point now)
{
    const bool burst = wheel_ && wheel_->control == control && now - wheel_->last < kWheelBurst &&
                       done_ == steps_.size() && done_ > 0;
    if (burst) {
        // The step keeps the first notch's before, so one undo takes back the whole burst, which
        // can outlast kWheelBurst because each notch restarts the time.
        Step &last = steps_.back();
        last.after = step.after;
        last.codesAfter = step.codesAfter;
        last.name =
            step.item ? changeText(*step.item, last.before.values[*step.item], last.after.values[*step.item])
                      : step.name;
    } else {
        record(std::move(step));
    }
    // Set after record(), which clears it.
    wheel_ = Wheel{control, now};
}

const Step *Journal::undoable() const
{
    return done_ > 0 ? &steps_[done_ - 1] : nullptr;
}

const Step *Journal::redoable() const
{
    return done_ < steps_.size() ? &steps_[done_] : nullptr;
}

void Journal::stepBack()
{
    if (done_ > 0)
        --done_;
    wheel_.reset();
}

void Journal::stepForward()
{
    if (done_ < steps_.size())
        ++done_;
    wheel_.reset();
}

} // namespace undo
