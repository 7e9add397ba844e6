// A named guard against a second running copy of one user: a lock (flock)
// on a file of the name in a folder of the user's own that no one else may
// write to (the user's runtime folder while the user has a session, else
// ~/.cache/vorx-control), so nothing another local user binds, creates or
// locks can take it. Copies of one user started from the desktop, a shell or
// cron all see one another; the operating system releases the lock when the
// process ends, also when it crashes, so a stale guard never blocks a new
// start. Where no such folder can be had, no guard can be taken and none
// keeps a copy out. Between users, the USB interface's exclusive claim keeps
// a board to one program.
//
// While it is held, a guard made to take requests also takes the short words
// (such as "raise") that other processes of the same user send its holder through a
// datagram socket beside its file; a request of any other user, or one too
// long, is dropped unread.
#pragma once

#include <string>
#include <vector>

namespace platform
{

class InstanceGuard
{
  public:
    // Whether the holder takes requests (see ask).
    enum class Requests { Refused, Taken };

    // Creates the guard and takes it, unless another process holds it.
    explicit InstanceGuard(const std::string &name, Requests requests = Requests::Refused);
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard &) = delete;
    InstanceGuard &operator=(const InstanceGuard &) = delete;

    // True when another process already held the guard at creation.
    bool alreadyExisted() const { return alreadyExisted_; }
    // True while this guard is taken.
    bool held() const { return fd_ >= 0; }
    // Gives the guard up; the destructor does it too.
    void release();

    // True when some guard object, of this process or another, holds the name.
    static bool taken(const std::string &name);

    // The longest request, in bytes.
    static constexpr std::size_t kMaxRequest = 32;
    // Sends the holder of the guard of this name a request; false when it
    // cannot be sent: no holder takes requests, or it has too many waiting.
    static bool ask(const std::string &name, const std::string &request);
    // The requests received since the last call, oldest first; at most a
    // few at a time, the rest left for the next call.
    std::vector<std::string> takeRequests();

  private:
    void openRequestSocket();

    std::string path_;
    std::string socketPath_;
    int fd_ = -1;
    int requests_ = -1;
    bool alreadyExisted_ = false;
};

namespace testing
{
// Puts the guards of this process in a namespace of their own (a prefix of
// their file names), so that tests
// that run the program inside the test process meet neither a copy running on
// the machine nor one another.
void setGuardNamespace(const std::string &prefix);
const std::string &currentGuardNamespace();
} // namespace testing

} // namespace platform
