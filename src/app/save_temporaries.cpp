#include "src/app/save_temporaries.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Removes path when it is an old regular file that nobody holds locked.
void removeIfAbandoned(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened;
    struct stat named;
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && isStale(opened) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 && sameFile(opened, named))
        ::unlink(path.c_str());
    ::close(fd);
}

} // namespace

int create(const std::string &directory, const std::string &baseName, std::string *path)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        *path = directory + "/" + prefixFor(baseName) + randomSuffix();
        const int fd = ::open(path->c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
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

void removeLeftBehind(const std::string &directory, const std::string &baseName)
{
    namespace fs = std::filesystem;
    std::error_code error;
    for (fs::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        if (isTemporaryName(entry->path().filename().string(), baseName))
            removeIfAbandoned(entry->path().string());
    }
}

} // namespace save_temporaries
