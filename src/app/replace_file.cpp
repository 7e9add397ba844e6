#include "src/app/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr int kNameAttempts = 100;

std::string directoryOf(const std::string &path)
{
    const std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

std::string randomSuffix()
{
    static std::random_device entropy;
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::uniform_int_distribution<int> pick(0, sizeof kDigits - 2);
    std::string suffix;
    for (int i = 0; i < 12; ++i)
        suffix.push_back(kDigits[pick(entropy)]);
    return suffix;
}

// Creates a new file of an unguessable name in directory; -1 on failure.
int createTemporaryFile(const std::string &directory, const std::string &baseName, std::string *tempPath)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        *tempPath = directory + "/." + baseName + "." + randomSuffix();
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

bool writeAll(int fd, std::string_view contents)
{
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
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

} // namespace

bool replaceFileContents(const std::string &path, std::string_view contents)
{
    const std::string directory = directoryOf(path);
    std::string tempPath;
    const int fd = createTemporaryFile(directory, std::filesystem::path(path).filename().string(), &tempPath);
    if (fd < 0)
        return false;
    bool written = keepModeOf(path, fd) && writeAll(fd, contents) && ::fsync(fd) == 0;
    written = (::close(fd) == 0) && written;
    if (!written || std::rename(tempPath.c_str(), path.c_str()) != 0) {
        ::unlink(tempPath.c_str());
        return false;
    }
    syncDirectory(directory);
    return true;
}
