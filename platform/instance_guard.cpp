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

// The guard's file opened, created where asked; -1 when it cannot be.
int openGuardFile(const std::string &name, bool create)
{
    const std::string folder = guardFolder();
    if (folder.empty())
        return -1;
    const int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT : 0);
    return open((folder + "/" + fileNameOf(name)).c_str(), flags, 0600);
}

} // namespace

InstanceGuard::InstanceGuard(const std::string &name)
{
    const int fd = openGuardFile(name, true);
    if (fd < 0)
        return;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        alreadyExisted_ = errno == EWOULDBLOCK;
        close(fd);
        return;
    }
    fd_ = fd;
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
    const int fd = openGuardFile(name, false);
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

} // namespace platform
