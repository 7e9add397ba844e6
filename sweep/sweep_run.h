// One sweep at a time: it applies each step as a person's move, waits until
// the board holds it (every transfer the step queued has run on the link, as
// *OPC? waits), and takes as the step's readings the read-backs that start
// after that, at least one and for at least the dwell: those queued after the
// step's transfers, which the link runs in order, so that their conversions
// begin once the board holds the step (a read-back the timer starts while the
// step is under way counts; one started before it does not). The panel, the remote
// interface and the monitors go on meanwhile: the sweep only operates its
// control and listens to the read-back, like any other operator.
//
// A move of the swept control by anyone else pauses the sweep; Resume applies
// the step under way again. A sweep ends when its steps are done, by Stop, by
// an unplug (the step under way has no reading: none from a dead link), or
// by a limit; what it measured stays.
#pragma once

#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "src/app/readback_results.h"
#include "sweep/sweep_plan.h"
#include "sweep/sweep_results.h"

namespace sweep
{

enum class State { Idle, Running, Paused, Ended };

// What a limit asks of the sweep it stops.
enum class LimitAction {
    Stop,                    // the control stays where the step left it
    PutBackLastWithinLimits, // the value of the last step measured within the limits goes back
};

class SweepRun
{
  public:
    using Clock = std::chrono::steady_clock;

    SweepRun();

    // The refusals that keep the plan from starting now; empty when it may.
    std::vector<std::string> refusalsToStart(const Plan &plan) const;
    // Starts the plan when nothing refuses it; gives the refusals.
    std::vector<std::string> start(const Plan &plan);
    void pause();
    void resume();
    void stop();
    // A limit crossed by a reading of the step under way (the limits are
    // told each reading before the sweep is): the sweep ends marked Limit;
    // instead of the after-sweep choice the action decides the control.
    void stopAtLimit(LimitAction action);

    // The read-back's result, as the monitors receive it.
    void receive(const ReadbackResult &result);

    State state() const { return state_; }
    bool running() const { return state_ == State::Running || state_ == State::Paused; }
    std::optional<EndReason> endReason() const { return endReason_; }
    const std::vector<Row> &rows() const { return rows_; }
    int stepsDone() const { return static_cast<int>(rows_.size()); }
    int stepCount() const { return static_cast<int>(steps_.size()); }
    // The time the steps not yet done would take at the pace so far; none
    // before the first step is done.
    std::optional<std::chrono::seconds> timeLeft() const;
    // What the sweep says of itself: why it paused, why it ended.
    const std::string &message() const { return message_; }
    const Plan &plan() const { return plan_; }
    const SweepIdentity &identity() const { return identity_; }
    // The settings file's lines as the panel held them at the start.
    const std::string &settingsAtStart() const { return settingsAtStart_; }

    // Called whenever anything above changes (the window redraws).
    void setChanged(std::function<void()> changed) { changed_ = std::move(changed); }
    // Runs the action once no sweep runs (at once when none does) and the
    // board holds what the sweep's end applied.
    void whenEnded(std::function<void()> action);

    // Where the sweep takes the time of its steps.
    void setClock(std::function<Clock::time_point()> clock) { clock_ = std::move(clock); }
    // Back to no sweep (tests).
    void reset();

  private:
    void applyStep();
    void held();
    bool movedByAnother() const;
    void pauseBecause(const std::string &why);
    void collect(const ReadbackResult &result);
    void finishStepWhenDwelt();
    void end(EndReason reason, std::optional<double> putBack);
    void tell();

    std::function<Clock::time_point()> clock_;
    std::function<void()> changed_;
    std::vector<std::function<void()>> endWaiters_;
    QTimer dwellTimer_;

    State state_ = State::Idle;
    std::optional<EndReason> endReason_;
    Plan plan_;
    SweepIdentity identity_;
    std::string settingsAtStart_;
    std::vector<double> steps_;
    std::vector<Row> rows_;
    std::string message_;
    double valueBefore_ = 0.0;
    double lastApplied_ = 0.0;
    Clock::time_point startedAt_{};

    // The step under way.
    enum class Phase { None, Applying, Dwelling };
    Phase phase_ = Phase::None;
    unsigned long generation_ = 0; // a hold that a pause or an end overtook is let go
    unsigned long heldAfter_ = 0;  // the last read-back started before the step was queued
    Clock::time_point heldAt_{};
    StepReading sum_;
};

} // namespace sweep
