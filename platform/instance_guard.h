// A named guard against a second running copy: an abstract Unix-domain socket
// name bound by the running process. Its place is the machine's (its network
// namespace's), whatever the environment says, so copies started from the
// desktop, a shell, cron or as root all see one another; the operating
// system releases it when the process ends, also when it crashes, so a stale
// guard never blocks a new start.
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
    int fd_ = -1;
    bool alreadyExisted_ = false;
};

namespace testing
{
// Puts the guards of this process in a namespace of their own, so that tests
// that run the program inside the test process meet neither a copy running on
// the machine nor one another.
void setGuardNamespace(const std::string &prefix);
} // namespace testing

} // namespace platform
