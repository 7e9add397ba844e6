#include "platform/instance_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {
namespace {

// A directory of our own under /tmp that only this user may use; empty when
// it cannot be trusted.
std::string privateDirectory()
{
    const std::string dir = "/tmp/vorx-control-" + std::to_string(getuid());
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat info {};
    if (lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & 0077) != 0)
        return {};
    return dir;
}

int openLockFile(const std::string &dir, const std::string &name)
{
    if (dir.empty())
        return -1;
    const std::string path = dir + "/" + name + ".lock";
    return open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// The lock file in $XDG_RUNTIME_DIR, or in the private directory when that
// variable is unset or names no place where the lock can be made.
int openLockFile(const std::string &name)
{
    if (const char *xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg == '/') {
        const int fd = openLockFile(xdg, name);
        if (fd >= 0)
            return fd;
    }
    return openLockFile(privateDirectory(), name);
}

} // namespace

InstanceGuard::InstanceGuard(const std::string &name)
{
    fd_ = openLockFile(name);
    if (fd_ < 0)
        return;
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        alreadyExisted_ = errno == EWOULDBLOCK;
        close(fd_);
        fd_ = -1;
    }
}

InstanceGuard::~InstanceGuard() { release(); }

void InstanceGuard::release()
{
    if (fd_ < 0)
        return;
    flock(fd_, LOCK_UN);
    close(fd_);
    fd_ = -1;
}

} // namespace platform
