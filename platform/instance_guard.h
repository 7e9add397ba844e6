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
#pragma once

#include <string>

namespace platform
{

class InstanceGuard
{
  public:
    // Creates the guard and takes it, unless another process holds it.
    explicit InstanceGuard(const std::string &name);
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

  private:
    std::string path_;
    int fd_ = -1;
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
