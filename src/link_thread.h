// The link thread: every transfer to the board runs there, one job after
// another in the order the user-interface thread handed them over, so the
// panels never wait for the USB link. What a job has to tell the panels
// comes back as a completion, run on the user-interface thread between
// events, in the order the jobs ran.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace usblink
{

using Job = std::function<void()>;        // runs on the link thread
using Completion = std::function<void()>; // runs on the user-interface thread

// An apply of one control: a queued apply of the same control that has not
// started is dropped when a newer one comes, provided the newer one loads
// every target the older one loads; the newer one runs after everything
// queued before it. So however fast applies come, the link holds at most one
// per control, and every target ends as it was last set. Key 0 marks a job
// that is never dropped.
struct Supersede {
    int key = 0;
    uint32_t targets = 0;
};

// The link time a job is expected to take, in milliseconds: a transfer takes
// about one USB frame (1 ms), a wait its own length.
using Cost = uint32_t;

// From the user-interface thread.
void submit(Job job, Supersede supersede = {}, Cost cost = 0);

// The backlog: the expected link time of the jobs submitted and not yet run,
// less the applies still queued (a newer apply of their control replaces
// them rather than adding to it). Operators other than a person's drag
// (remote clients, macros) queue no more once it passes the bound: they wait
// until the link has caught up, so the board is never more than that span,
// and one queued apply per control, behind the panel.
constexpr Cost kBacklogBound = 250;
bool backlogOverBound();
// Runs the completion once the backlog is back within the bound (at once
// when it is).
void whenBacklogWithinBound(Completion completion);
// Waits until the backlog is back within the bound (a macro's next line).
void waitForBacklogWithinBound();
// Runs the completion once every job submitted before it has run.
void whenSettled(Completion completion);
// Waits until every job submitted so far has run and runs the completions,
// again until the completions queue nothing more; false when the bound
// passed first.
void settle();
bool settleWithin(std::chrono::milliseconds bound);
// Runs the completions that have arrived (the event loop does this by itself).
void runCompletions();
// Ends the thread once its queue is empty (at exit); a later submit starts it again.
void stop();

// How completions reach the user-interface thread: the poster, handed over by
// the program, runs an action there between events; from any thread. Without
// one, completions wait for runCompletions or settle.
using Poster = std::function<void(std::function<void()>)>;
void setCompletionPoster(Poster poster);

// From the link thread: hands a completion to the user-interface thread.
void complete(Completion completion);

} // namespace usblink
