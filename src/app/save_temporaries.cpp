#include "src/app/save_temporaries.h"

#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "src/app/file_writes.h"

namespace save_temporaries
{

namespace
{

constexpr int kNameAttempts = 100;
constexpr std::size_t kSuffixLength = 12;
constexpr std::string_view kSuffixDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kMarker = ".vorx-save-";

std::string prefixFor(const std::string &baseName)
{
    return "." + baseName + std::string(kMarker);
}

std::string randomSuffix()
{
    static std::random_device entropy;
    std::uniform_int_distribution<std::size_t> pick(0, kSuffixDigits.size() - 1);
    std::string suffix;
    for (std::size_t i = 0; i < kSuffixLength; ++i)
        suffix.push_back(kSuffixDigits[pick(entropy)]);
    return suffix;
}

bool isStale(const struct stat &status)
{
    return std::time(nullptr) - status.st_mtime >= kStaleSeconds;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes name from the folder when it is an old regular file that nobody
// holds locked.
void removeIfAbandoned(int folderFd, const std::string &name)
{
    const int fd = files::openInFolder(folderFd, name, O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat opened;
    struct stat named;
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && isStale(opened) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(opened, named))
        ::unlinkat(folderFd, name.c_str(), 0);
    ::close(fd);
}

struct DirectoryCloser {
    void operator()(DIR *directory) const { ::closedir(directory); }
};

// The folder's entries as a listing of its own, or nullptr.
std::unique_ptr<DIR, DirectoryCloser> listingOf(int folderFd)
{
    const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::unique_ptr<DIR, DirectoryCloser> listing(::fdopendir(fd));
    if (!listing)
        ::close(fd);
    return listing;
}

} // namespace

int create(int folderFd, const std::string &baseName, std::string *name)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        *name = prefixFor(baseName) + randomSuffix();
        const int fd = files::openInFolder(folderFd, *name, O_RDWR | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX | LOCK_NB); // nobody else can know the new name yet
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

bool isTemporaryName(const std::string &name, const std::string &baseName)
{
    const std::string prefix = prefixFor(baseName);
    if (name.size() != prefix.size() + kSuffixLength || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    return name.find_first_not_of(kSuffixDigits, prefix.size()) == std::string::npos;
}

void removeLeftBehind(int folderFd, const std::string &baseName)
{
    const auto listing = listingOf(folderFd);
    if (!listing)
        return;
    while (const dirent *entry = ::readdir(listing.get())) {
        if (isTemporaryName(entry->d_name, baseName))
            removeIfAbandoned(folderFd, entry->d_name);
    }
}

} // namespace save_temporaries
