#include "src/link_thread.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace usblink
{
namespace
{

struct QueuedJob {
    Job job;
    Supersede supersede;
    uint64_t sequence;
    Cost cost;
};

class LinkThread
{
  public:
    ~LinkThread() { stop(); }

    void submit(Job job, Supersede supersede, Cost cost)
    {
        std::unique_lock lock(mutex_);
        const uint64_t sequence = ++submitted_;
        backlog_ += cost;
        dropSupersededBy(supersede);
        if (supersede.key != 0)
            replaceable_ += cost;
        const bool linkMayBeWaiting = queue_.empty();
        queue_.push_back({std::move(job), supersede, sequence, cost});
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { run(); });
            pthread_setname_np(thread_.native_handle(), "vorx-link");
        }
        // The link thread waits only on an empty queue; behind a job it is
        // running it looks at the queue again by itself.
        if (linkMayBeWaiting)
            wake_.notify_one();
    }

    bool settleWithin(std::chrono::milliseconds bound)
    {
        std::unique_lock lock(mutex_);
        const uint64_t target = submitted_;
        return done_.wait_for(lock, bound, [&] { return finished_ >= target; });
    }

    void stop()
    {
        {
            std::unique_lock lock(mutex_);
            if (!thread_.joinable())
                return;
            stopping_ = true;
            wake_.notify_one();
        }
        thread_.join();
        std::unique_lock lock(mutex_);
        stopping_ = false;
    }

    void complete(Completion completion)
    {
        Poster poster;
        {
            std::unique_lock lock(mutex_);
            if (completions_.empty())
                poster = poster_;
            completions_.push_back(std::move(completion));
        }
        if (poster)
            poster([] { runCompletions(); });
    }

    bool takeCompletion(Completion *completion)
    {
        std::unique_lock lock(mutex_);
        if (completions_.empty())
            return false;
        *completion = std::move(completions_.front());
        completions_.pop_front();
        return true;
    }

    bool backlogOverBound()
    {
        std::unique_lock lock(mutex_);
        return !withinBound();
    }

    // True when the completion must wait for the backlog; it is then kept.
    bool holdUntilWithinBound(Completion &completion)
    {
        std::unique_lock lock(mutex_);
        if (withinBound())
            return false;
        backlogWaiters_.push_back(std::move(completion));
        return true;
    }

    void waitUntilWithinBound()
    {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return withinBound(); });
    }

    void setPoster(Poster poster)
    {
        std::unique_lock lock(mutex_);
        poster_ = std::move(poster);
    }

  private:
    // Applies still queued do not count: the next apply of their control
    // replaces them instead of adding to the backlog.
    bool withinBound() const { return backlog_ - replaceable_ <= kBacklogBound; }

    // Only a job not yet started can be dropped: the queue holds no other.
    // The newer apply goes to the back, after everything queued before it,
    // so whatever lay between the two and loaded the same targets is
    // overwritten by it again, and every target ends as it was last set.
    void dropSupersededBy(const Supersede &newer)
    {
        if (newer.key == 0)
            return;
        const auto older = std::find_if(queue_.rbegin(), queue_.rend(), [&newer](const QueuedJob &queued) {
            return queued.supersede.key == newer.key;
        });
        if (older == queue_.rend() || (older->supersede.targets & ~newer.targets) != 0)
            return;
        backlog_ -= older->cost;
        replaceable_ -= older->cost;
        queue_.erase(std::next(older).base());
    }

    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty())
                return;
            QueuedJob next = std::move(queue_.front());
            queue_.pop_front();
            if (next.supersede.key != 0)
                replaceable_ -= next.cost;
            lock.unlock();
            next.job();
            lock.lock();
            backlog_ -= next.cost;
            // Waiters the job releases are completions before anyone can see
            // the job finished, so that settling runs them too.
            const Poster poster = withinBound() ? releaseBacklogWaiters() : Poster{};
            finished_ = next.sequence;
            done_.notify_all();
            if (poster) {
                lock.unlock();
                poster([] { runCompletions(); });
                lock.lock();
            }
        }
    }

    // The waiters go to the completions, in the order they came; gives the
    // poster to wake the user-interface thread with when the completions were
    // empty. Called with the lock held.
    Poster releaseBacklogWaiters()
    {
        if (backlogWaiters_.empty())
            return {};
        const Poster poster = completions_.empty() ? poster_ : Poster{};
        for (Completion &waiter : backlogWaiters_)
            completions_.push_back(std::move(waiter));
        backlogWaiters_.clear();
        return poster;
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<QueuedJob> queue_;
    std::deque<Completion> completions_;
    std::deque<Completion> backlogWaiters_;
    Cost backlog_ = 0;
    Cost replaceable_ = 0; // of the backlog, the applies queued and not started
    uint64_t submitted_ = 0;
    uint64_t finished_ = 0;
    bool stopping_ = false;
    Poster poster_;
    std::thread thread_;
};

LinkThread &linkThread()
{
    static LinkThread thread;
    return thread;
}

} // namespace

void submit(Job job, Supersede supersede, Cost cost)
{
    linkThread().submit(std::move(job), supersede, cost);
}

bool backlogOverBound()
{
    return linkThread().backlogOverBound();
}

void whenBacklogWithinBound(Completion completion)
{
    if (!linkThread().holdUntilWithinBound(completion))
        completion();
}

void waitForBacklogWithinBound()
{
    linkThread().waitUntilWithinBound();
}

void whenSettled(Completion completion)
{
    submit([completion = std::move(completion)]() mutable { complete(std::move(completion)); });
}

namespace
{

// Runs the completions that have arrived; true when there was one.
bool ranCompletions()
{
    bool ran = false;
    Completion completion;
    while (linkThread().takeCompletion(&completion)) {
        completion();
        ran = true;
    }
    return ran;
}

} // namespace

// A completion may queue more work (an open after a check, the replay after
// an open): the link is settled once a round of completions queued nothing.
void settle()
{
    do {
        while (!linkThread().settleWithin(std::chrono::hours(1))) {
        }
    } while (ranCompletions());
}

bool settleWithin(std::chrono::milliseconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const bool settled = linkThread().settleWithin(std::max(left, std::chrono::milliseconds(0)));
        if (!ranCompletions())
            return settled;
        if (!settled)
            return false;
    }
}

void runCompletions()
{
    ranCompletions();
}

void stop()
{
    linkThread().stop();
}

void setCompletionPoster(Poster poster)
{
    linkThread().setPoster(std::move(poster));
}

void complete(Completion completion)
{
    linkThread().complete(std::move(completion));
}

} // namespace usblink
