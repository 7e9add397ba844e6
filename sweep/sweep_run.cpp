/*
 * Steps a control through a list of values and averages the read-backs taken at each. applyStep
 * sets the control and waits for the link to settle; held then starts the dwell, receive and
 * collect add up results, and finishStepWhenDwelt stores a row and applies the next step or ends
 * the sweep. The number of rows stored is also the index of the step under way. Every wait is a
 * callback, so state_, phase_ and generation_ decide whether a late one still counts.
 */
#include "sweep/sweep_run.h"

#include <cmath>

#include "src/app/panel_values.h"
#include "src/app/readback.h"
#include "src/app/settings_file.h"
#include "src/app/state.h"
#include "src/link_thread.h"
#include "src/lowlevel.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace sweep
{
namespace
{

// Two values the panel shows closer than this are one value.
constexpr double kSameValue = 1e-9;

bool boardConnected()
{
    return intValueOf(PANELMAIN, PANELMAIN_USB_ALIVE) == 1;
}

std::string stepText(int step, int count)
{
    return "step " + std::to_string(step) + " of " + std::to_string(count);
}

} // namespace

SweepRun::SweepRun() : clock_([] { return Clock::now(); })
{
    // Both this timer and each collected read-back lead to finishStepWhenDwelt, so whichever
    // completes the step's conditions finishes it.
    dwellTimer_.setSingleShot(true);
    dwellTimer_.callOnTimeout([this] { finishStepWhenDwelt(); });
}

// A paused sweep counts as running and blocks a new start as well.
std::vector<std::string> SweepRun::refusalsToStart(const Plan &plan) const
{
    std::vector<std::string> refusals;
    if (running())
        refusals.push_back("a sweep is running");
    if (!boardConnected())
        refusals.push_back("no board is connected");
    for (std::string &refusal : planRefusals(plan))
        refusals.push_back(std::move(refusal));
    return refusals;
}

std::vector<std::string> SweepRun::start(const Plan &plan)
{
    std::vector<std::string> refusals = refusalsToStart(plan);
    if (!refusals.empty())
        return refusals;
    const SweptControl &control = *plan.control;
    const BoardIdentity &board = openedBoard();
    // The copy holds only a pointer to the control, which must therefore outlive the sweep.
    plan_ = plan;
    identity_ = {control.name,
                 control.label,
                 control.unit,
                 board.description,
                 board.serialNumber,
                 std::chrono::system_clock::now(),
                 {}};
    // Taken before applyStep moves the control, so the text shows the panel as it was.
    settingsAtStart_ = settingsFileText();
    steps_ = stepsOf(plan);
    rows_.clear();
    endReason_.reset();
    message_.clear();
    // Goes back at the end under After::Return. It also seeds lastApplied_, so that the first
    // applyStep sees no foreign move.
    valueBefore_ = valueNow(control);
    lastApplied_ = valueBefore_;
    startedAt_ = clock_();
    state_ = State::Running;
    applyStep();
    if (state_ == State::Paused && rows_.empty()) {
        // Not one step could be applied: the sweep never began.
        state_ = State::Idle;
        ++generation_;
        return {control.label + " cannot be operated now"};
    }
    tell();
    return {};
}

void SweepRun::applyStep()
{
    const SweptControl &control = *plan_.control;
    // Checked before applying, or the step would silently overwrite what someone else just set.
    if (movedByAnother()) {
        pauseBecause(control.label + " was moved to " + valueText(valueNow(control)));
        return;
    }
    if (applyValue(control, steps_[rows_.size()]) == ui::kOperationRefused) {
        pauseBecause(control.label + " cannot be operated now");
        return;
    }
    // Read back from the panel instead of copied from steps_, as the panel may show another value
    // than was asked for. Later checks for a foreign move compare with this one.
    lastApplied_ = valueNow(control);
    // The link runs its jobs in the order they were queued: a read-back
    // started from now on begins on the link once the board holds the step.
    heldAfter_ = lastReadbackStarted();
    phase_ = Phase::Applying;
    // The callback keeps its own copy of the number. A pause, end or reset raises generation_, and
    // the callback then finds a mismatch and does nothing.
    const unsigned long generation = ++generation_;
    usblink::whenSettled([this, generation] {
        if (generation == generation_)
            held();
    });
}

// The board holds the step: the read-backs started since it was queued are its readings.
void SweepRun::held()
{
    // The board may have gone, or the control been moved, while the transfers were running, so
    // both are checked before the dwell begins.
    if (!boardConnected()) {
        end(EndReason::Unplug, std::nullopt);
        return;
    }
    if (movedByAnother()) {
        pauseBecause(plan_.control->label + " was moved to " + valueText(valueNow(*plan_.control)));
        return;
    }
    phase_ = Phase::Dwelling;
    heldAt_ = clock_();
    // Cleared for each hold, so readings gathered before a pause do not enter the mean after
    // Resume.
    sum_ = {};
    startReadback();
    // Rounded up to whole milliseconds: 0.0015 s sets 2 ms. With no dwell the first fresh
    // read-back finishes the step.
    if (plan_.dwellSeconds > 0.0)
        dwellTimer_.start(static_cast<int>(std::ceil(plan_.dwellSeconds * 1000.0)));
}

bool SweepRun::movedByAnother() const
{
    return std::abs(valueNow(*plan_.control) - lastApplied_) > kSameValue;
}

void SweepRun::pauseBecause(const std::string &why)
{
    // The step under way gets no row, so its index stays and Resume takes it again from the start.
    state_ = State::Paused;
    phase_ = Phase::None;
    ++generation_;
    dwellTimer_.stop();
    message_ = "Paused at " + stepText(stepsDone() + 1, stepCount()) + ": " + why +
               "; Resume applies the step again";
    tell();
}

void SweepRun::receive(const ReadbackResult &result)
{
    if (state_ != State::Running || phase_ != Phase::Dwelling)
        return;
    // If 41 was the last read-back started before the step was queued, result 41 is dropped and 42
    // counts.
    if (result.sequence <= heldAfter_) {
        // Under way before the step was queued: a fresh one follows it.
        startReadback();
        return;
    }
    collect(result);
}

void SweepRun::collect(const ReadbackResult &result)
{
    if (!result.boardConnected) {
        end(EndReason::Unplug, std::nullopt);
        return;
    }
    // The reading may belong to the moved value, so it is left out of the sum.
    if (movedByAnother()) {
        pauseBecause(plan_.control->label + " was moved to " + valueText(valueNow(*plan_.control)));
        return;
    }
    sum_.dieTemperature += result.dieTemperature;
    sum_.dutyCycle1 += result.dutyCycle1;
    sum_.dutyCycle2 += result.dutyCycle2;
    ++sum_.readbacks;
    finishStepWhenDwelt();
}

// The step is done once it has a reading and has held for the dwell.
void SweepRun::finishStepWhenDwelt()
{
    if (state_ != State::Running || phase_ != Phase::Dwelling)
        return;
    // The dwell can run out before any read-back has arrived; one is asked for, and collect comes
    // back here with it.
    if (sum_.readbacks == 0) {
        startReadback();
        return;
    }
    if (std::chrono::duration<double>(clock_() - heldAt_).count() < plan_.dwellSeconds)
        return;
    dwellTimer_.stop();
    // Until now sum_ held totals. The row's time is when the hold began, not when the step
    // finished.
    const double n = sum_.readbacks;
    const StepReading mean{sum_.dieTemperature / n, sum_.dutyCycle1 / n, sum_.dutyCycle2 / n, sum_.readbacks};
    rows_.push_back(
        {stepsDone() + 1, lastApplied_, std::chrono::duration<double>(heldAt_ - startedAt_).count(), mean});
    phase_ = Phase::None;
    if (rows_.size() == steps_.size()) {
        end(EndReason::Done, std::nullopt);
        return;
    }
    applyStep();
    tell();
}

void SweepRun::pause()
{
    if (state_ == State::Running)
        pauseBecause("paused by the operator");
}

void SweepRun::resume()
{
    if (state_ != State::Paused)
        return;
    state_ = State::Running;
    message_.clear();
    // Accepts wherever the control stands now; otherwise the move that caused the pause would
    // pause the sweep again at once. valueBefore_ is left alone, so a return still goes to the
    // value before the sweep.
    lastApplied_ = valueNow(*plan_.control);
    applyStep();
    tell();
}

void SweepRun::stop()
{
    if (running())
        end(EndReason::Stop, std::nullopt);
}

void SweepRun::stopAtLimit(LimitAction action)
{
    if (!running())
        return;
    // The step under way has no row yet, so the last row is the step before it. If the first step
    // crosses the limit, the value before the sweep goes back.
    const double lastWithin = rows_.empty() ? valueBefore_ : rows_.back().value;
    end(EndReason::Limit, action == LimitAction::PutBackLastWithinLimits
                              ? std::optional<double>(lastWithin)
                              : std::optional<double>(lastApplied_));
}

// putBack: the value the control ends at instead of the after-sweep choice.
void SweepRun::end(EndReason reason, std::optional<double> putBack)
{
    // The state is settled before the control is moved and listeners are told, so that they
    // already see an ended sweep.
    state_ = State::Ended;
    phase_ = Phase::None;
    endReason_ = reason;
    ++generation_;
    dwellTimer_.stop();
    message_ = "Ended: " + endReasonText(reason) + ", " + std::to_string(stepsDone()) + " of " +
               std::to_string(stepCount()) + " steps measured";
    const double last = valueNow(*plan_.control);
    const double target = putBack ? *putBack : plan_.after == After::Return ? valueBefore_ : last;
    // Nothing is sent when the control already stands at the target.
    if (std::abs(target - last) > kSameValue)
        applyValue(*plan_.control, target);
    tell();
    std::vector<std::function<void()>> waiters;
    // The list is emptied before its actions run, so an action may register new ones without being
    // run twice.
    waiters.swap(endWaiters_);
    usblink::whenSettled([waiters] {
        for (const std::function<void()> &waiter : waiters)
            waiter();
    });
}

void SweepRun::whenEnded(std::function<void()> action)
{
    if (running())
        endWaiters_.push_back(std::move(action));
    else
        action();
}

std::optional<std::chrono::seconds> SweepRun::timeLeft() const
{
    if (rows_.empty() || !running())
        return std::nullopt;
    // With 4 of 10 steps done in 20 s, a step takes 5 s and 30 s are left. Time spent paused
    // counts towards the pace.
    const double perStep =
        std::chrono::duration<double>(clock_() - startedAt_).count() / static_cast<double>(rows_.size());
    const double left = perStep * static_cast<double>(steps_.size() - rows_.size());
    return std::chrono::seconds(static_cast<long>(std::lround(left)));
}

void SweepRun::tell()
{
    if (changed_)
        changed_();
}

void SweepRun::reset()
{
    // Makes a pending hold harmless. Waiting actions are dropped without being run, and the
    // control stays where it is.
    ++generation_;
    dwellTimer_.stop();
    state_ = State::Idle;
    phase_ = Phase::None;
    endReason_.reset();
    plan_ = {};
    steps_.clear();
    rows_.clear();
    message_.clear();
    endWaiters_.clear();
    changed_ = {};
    clock_ = [] { return Clock::now(); };
}

} // namespace sweep
