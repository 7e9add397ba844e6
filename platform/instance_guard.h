// A named guard against a second running copy of the program: a lock held
// on a file in the user's runtime directory. The operating system releases
// it when the process ends, also when it crashes, so a stale lock never
// blocks a new start.
#pragma once

#include <string>

namespace platform {

class InstanceGuard {
public:
    // Creates the guard and takes it, unless another process holds it.
    explicit InstanceGuard(const std::string &name);
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard &) = delete;
    InstanceGuard &operator=(const InstanceGuard &) = delete;

    // True when another process already held the guard at creation.
    bool alreadyExisted() const { return alreadyExisted_; }
    // Gives the guard up; the destructor does it too.
    void release();

private:
    int fd_ = -1;
    bool alreadyExisted_ = false;
};

} // namespace platform
