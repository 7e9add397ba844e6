#include "platform/instance_guard.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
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

} // namespace

InstanceGuard::InstanceGuard(const std::string &name) : path_(guardPath(name))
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
    unlink(path_.c_str());
    close(fd_);
    fd_ = -1;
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
