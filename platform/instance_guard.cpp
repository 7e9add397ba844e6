#include "platform/instance_guard.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace platform
{
namespace
{

std::string &guardNamespace()
{
    static std::string prefix;
    return prefix;
}

// A socket bound to the abstract name "\0<namespace><name>"; -1 when it cannot
// be, with errno EADDRINUSE when someone holds the name. A name too long for
// an address is cut to fit.
int bindName(const std::string &name)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string full = guardNamespace() + name;
    const size_t length = std::min(full.size(), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, full.data(), length);
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
    if (bind(fd, reinterpret_cast<const sockaddr *>(&address), size) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace

InstanceGuard::InstanceGuard(const std::string &name)
{
    fd_ = bindName(name);
    alreadyExisted_ = fd_ < 0 && errno == EADDRINUSE;
}

InstanceGuard::~InstanceGuard()
{
    release();
}

void InstanceGuard::release()
{
    if (fd_ < 0)
        return;
    close(fd_);
    fd_ = -1;
}

bool InstanceGuard::taken(const std::string &name)
{
    const int fd = bindName(name);
    if (fd < 0)
        return errno == EADDRINUSE;
    close(fd);
    return false;
}

void testing::setGuardNamespace(const std::string &prefix)
{
    guardNamespace() = prefix;
}

} // namespace platform
