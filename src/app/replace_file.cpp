#include "src/app/replace_file.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr int kNameAttempts = 100;
constexpr int kMaxLinks = 40; // as the kernel allows in one path
constexpr std::size_t kSuffixLength = 12;
constexpr std::string_view kSuffixDigits = "0123456789abcdefghijklmnopqrstuvwxyz";

namespace fs = std::filesystem;

// The file a path names once every symbolic link in its last component is
// followed, whether that file exists or not.
int followLinks(const std::string &path, std::string *target)
{
    fs::path current = path;
    for (int links = 0; links < kMaxLinks; ++links) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(current, error))) {
            *target = current.string();
            return 0;
        }
        const fs::path next = fs::read_symlink(current, error);
        if (error)
            return error.value();
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return ELOOP;
}

std::string directoryOf(const std::string &path)
{
    const std::string parent = fs::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

// An existing file must be a regular file that we may write. Root may write
// any file, but a file that nobody may write was made read-only on purpose.
int checkWritable(const std::string &path)
{
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(status.st_mode))
        return EISDIR;
    if (!S_ISREG(status.st_mode))
        return EINVAL;
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return EACCES;
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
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

std::string temporaryPrefix(const std::string &baseName)
{
    return "." + baseName + ".";
}

// A name that createTemporaryFile gives for baseName.
bool isTemporaryName(const std::string &name, const std::string &baseName)
{
    const std::string prefix = temporaryPrefix(baseName);
    if (name.size() != prefix.size() + kSuffixLength || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    return name.find_first_not_of(kSuffixDigits, prefix.size()) == std::string::npos;
}

// A replacement that was killed half way leaves its temporary file behind.
void removeLeftTemporaries(const std::string &directory, const std::string &baseName)
{
    std::error_code error;
    for (const fs::directory_entry &entry : fs::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        if (isTemporaryName(name, baseName) && entry.is_regular_file(error) && !entry.is_symlink(error))
            ::unlink(entry.path().c_str());
    }
}

// Creates a new file of an unguessable name in directory; -1 on failure.
int createTemporaryFile(const std::string &directory, const std::string &baseName, std::string *tempPath)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        *tempPath = directory + "/" + temporaryPrefix(baseName) + randomSuffix();
        const int fd = ::open(tempPath->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The file being replaced keeps its permission bits.
bool keepModeOf(const std::string &path, int fd)
{
    struct stat existing;
    if (::stat(path.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode))
        return true;
    return ::fchmod(fd, existing.st_mode & 07777) == 0;
}

// While it lives, a write beyond the file-size limit fails with EFBIG instead
// of raising the signal that ends the process.
class FileSizeSignalIgnored
{
  public:
    FileSizeSignalIgnored()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &previous_);
    }
    ~FileSizeSignalIgnored() { ::sigaction(SIGXFSZ, &previous_, nullptr); }
    FileSizeSignalIgnored(const FileSizeSignalIgnored &) = delete;
    FileSizeSignalIgnored &operator=(const FileSizeSignalIgnored &) = delete;

  private:
    struct sigaction previous_ {};
};

// Writes everything and flushes it to the disk; 0 or the errno value.
int writeAllAndSync(int fd, std::string_view contents)
{
    const FileSizeSignalIgnored noSignal;
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return EIO;
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

// Makes the rename itself durable. A failure here does not undo the
// replacement, which has already happened.
void syncDirectory(const std::string &directory)
{
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

int closeAndKeep(int fd, int failure)
{
    const int closed = ::close(fd) == 0 ? 0 : errno;
    return failure ? failure : closed;
}

int writeInPlace(const std::string &path, std::string_view contents)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    return closeAndKeep(fd, writeAllAndSync(fd, contents));
}

int writeThroughTemporary(const std::string &path, std::string_view contents)
{
    const std::string directory = directoryOf(path);
    const std::string baseName = fs::path(path).filename().string();
    removeLeftTemporaries(directory, baseName);
    std::string tempPath;
    const int fd = createTemporaryFile(directory, baseName, &tempPath);
    if (fd < 0)
        return writeInPlace(path, contents);
    int failure = keepModeOf(path, fd) ? 0 : errno;
    if (!failure)
        failure = writeAllAndSync(fd, contents);
    failure = closeAndKeep(fd, failure);
    if (!failure && std::rename(tempPath.c_str(), path.c_str()) != 0)
        failure = errno;
    if (failure) {
        ::unlink(tempPath.c_str());
        return failure;
    }
    syncDirectory(directory);
    return 0;
}

} // namespace

int replaceFileContents(const std::string &path, std::string_view contents)
{
    std::string target;
    if (const int failure = followLinks(path, &target))
        return failure;
    if (const int failure = checkWritable(target))
        return failure;
    return writeThroughTemporary(target, contents);
}
