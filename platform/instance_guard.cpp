#include "platform/instance_guard.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace platform
{
namespace
{

constexpr size_t kMaxFileName = 250; // below NAME_MAX, with room for the suffix
constexpr const char *kFolderName = "vorx-control";
constexpr const char *kSuffix = ".lock";

std::string &guardNamespace()
{
    static std::string prefix;
    return prefix;
}

// A folder of this user's that no one else may write to.
bool isPrivateFolder(const std::string &path)
{
    struct stat status {
    };
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
           (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string homeFolder()
{
    const passwd *entry = getpwuid(geteuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

// The user's runtime folder while the user has a session, else a cache folder
// in the user's home; empty where neither can be had.
std::string guardFolder()
{
    const std::string runtime = "/run/user/" + std::to_string(geteuid());
    const std::string home = homeFolder();
    std::vector<std::string> bases;
    if (isPrivateFolder(runtime))
        bases.push_back(runtime);
    if (!home.empty() && isPrivateFolder(home)) {
        mkdir((home + "/.cache").c_str(), 0700);
        if (isPrivateFolder(home + "/.cache"))
            bases.push_back(home + "/.cache");
    }
    for (const std::string &base : bases) {
        const std::string folder = base + "/" + kFolderName;
        mkdir(folder.c_str(), 0700);
        if (isPrivateFolder(folder))
            return folder;
    }
    return "";
}

// The guard's file name: letters, digits, '.', '-' and '_' as they are, any
// other byte as %XX; cut to fit a file name.
std::string fileNameOf(const std::string &name)
{
    std::string file;
    for (const unsigned char c : guardNamespace() + name) {
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
            file += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            file += escaped;
        }
    }
    if (file.size() > kMaxFileName)
        file.resize(kMaxFileName);
    if (file.empty() || file[0] == '.')
        file.insert(0, "_");
    return file + kSuffix;
}

// The path of the guard's file; empty when no folder can be had.
std::string guardPath(const std::string &name)
{
    const std::string folder = guardFolder();
    return folder.empty() ? std::string() : folder + "/" + fileNameOf(name);
}

// True when the descriptor is the file the path names now: a holder removes
// its file as it lets go, so a lock taken on a file just removed guards nothing.
bool stillNamed(int fd, const std::string &path)
{
    struct stat opened {
    };
    struct stat named {
    };
    return fstat(fd, &opened) == 0 && lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

constexpr int kLockAttempts = 8;
constexpr int kRequestsAtATime = 4; // the kernel queues ten datagrams, by default, until they are taken

// The request socket's file name beside the guard's file: a digest of the
// file's name (FNV-1a), so that it is short whatever the name.
std::string socketFileOf(const std::string &guardPath)
{
    std::uint64_t digest = 0xcbf29ce484222325u;
    for (const unsigned char c : guardPath.substr(guardPath.rfind('/') + 1))
        digest = (digest ^ c) * 0x100000001b3u;
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.sock", static_cast<unsigned long long>(digest));
    return name;
}

std::string folderOf(const std::string &path)
{
    return path.substr(0, path.rfind('/'));
}

// Runs `use` with the address of the request socket of the guard at this
// path. The address reaches the guard's folder through a descriptor of it,
// so that it fits a socket address however long the folder's path is.
template <typename Use> bool withSocketAddress(const std::string &guardPath, const Use &use)
{
    const int folder = open(folderOf(guardPath).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const int length = std::snprintf(address.sun_path, sizeof address.sun_path, "/proc/self/fd/%d/%s", folder,
                                     socketFileOf(guardPath).c_str());
    const bool done =
        length > 0 && static_cast<std::size_t>(length) < sizeof address.sun_path &&
        use(reinterpret_cast<const sockaddr *>(&address), static_cast<socklen_t>(sizeof address));
    close(folder);
    return done;
}

// The sender's user, as the kernel tells it.
std::optional<uid_t> senderOf(msghdr &message)
{
    for (cmsghdr *part = CMSG_FIRSTHDR(&message); part; part = CMSG_NXTHDR(&message, part)) {
        if (part->cmsg_level == SOL_SOCKET && part->cmsg_type == SCM_CREDENTIALS) {
            ucred credentials{};
            std::memcpy(&credentials, CMSG_DATA(part), sizeof credentials);
            return credentials.uid;
        }
    }
    return std::nullopt;
}

} // namespace

InstanceGuard::InstanceGuard(const std::string &name, Requests requests) : path_(guardPath(name))
{
    if (path_.empty())
        return;
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        const int fd = open(path_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_CREAT, 0600);
        if (fd < 0)
            return;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            alreadyExisted_ = errno == EWOULDBLOCK;
            close(fd);
            return;
        }
        if (stillNamed(fd, path_)) {
            fd_ = fd;
            if (requests == Requests::Taken)
                openRequestSocket();
            return;
        }
        close(fd);
    }
}

InstanceGuard::~InstanceGuard()
{
    release();
}

// The file goes while the lock is still held, so that no folder fills with
// the files of guards long gone.
void InstanceGuard::release()
{
    if (fd_ < 0)
        return;
    if (requests_ >= 0) {
        unlink(socketPath_.c_str());
        close(requests_);
        requests_ = -1;
    }
    unlink(path_.c_str());
    close(fd_);
    fd_ = -1;
}

// The holder of the lock owns the socket's name: a file left there by a
// holder that crashed is replaced. Without the socket the guard still guards.
void InstanceGuard::openRequestSocket()
{
    socketPath_ = folderOf(path_) + "/" + socketFileOf(path_);
    const int requests = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int on = 1;
    if (requests < 0 || setsockopt(requests, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0) {
        if (requests >= 0)
            close(requests);
        return;
    }
    unlink(socketPath_.c_str());
    if (withSocketAddress(path_, [requests](const sockaddr *address, socklen_t length) {
            return bind(requests, address, length) == 0;
        }))
        requests_ = requests;
    else
        close(requests);
}

bool InstanceGuard::ask(const std::string &name, const std::string &request)
{
    const std::string path = guardPath(name);
    if (path.empty() || request.empty() || request.size() > kMaxRequest)
        return false;
    const int sender = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sender < 0)
        return false;
    const bool sent = withSocketAddress(path, [sender, &request](const sockaddr *address, socklen_t length) {
        return sendto(sender, request.data(), request.size(), MSG_DONTWAIT | MSG_NOSIGNAL, address, length) ==
               static_cast<ssize_t>(request.size());
    });
    close(sender);
    return sent;
}

std::vector<std::string> InstanceGuard::takeRequests()
{
    std::vector<std::string> requests;
    for (int i = 0; i < kRequestsAtATime && requests_ >= 0; ++i) {
        char data[kMaxRequest + 1];
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        iovec part{data, sizeof data};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t received = recvmsg(requests_, &message, MSG_DONTWAIT);
        if (received < 0)
            break;
        const bool whole = (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) == 0 &&
                           static_cast<std::size_t>(received) <= kMaxRequest;
        if (whole && senderOf(message) == geteuid())
            requests.emplace_back(data, static_cast<std::size_t>(received));
    }
    return requests;
}

bool InstanceGuard::taken(const std::string &name)
{
    const std::string path = guardPath(name);
    const int fd = path.empty() ? -1 : open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
}

void testing::setGuardNamespace(const std::string &prefix)
{
    guardNamespace() = prefix;
}

const std::string &testing::currentGuardNamespace()
{
    return guardNamespace();
}

} // namespace platform
