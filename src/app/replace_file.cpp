#include "src/app/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "src/app/file_writes.h"
#include "src/app/in_place_write.h"
#include "src/app/save_temporaries.h"

namespace
{

constexpr int kMaxLinks = 40; // as the kernel allows in one path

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

// The existing file's status, or nullopt when there is none yet. An existing
// file must be a regular file that we may write. Root may write any file, but
// a file that nobody may write was made read-only on purpose.
int checkWritable(const std::string &path, std::optional<struct stat> *existing)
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
    *existing = status;
    return 0;
}

int replaceInPlace(const std::string &path, std::string_view contents)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int failure = writeInPlace(fd, contents);
    ::close(fd);
    return failure;
}

// Gives the temporary file the owner, group and mode of the file it will
// replace. False when the owner or group cannot be given.
bool takeOverAttributes(int fd, const struct stat &existing)
{
    struct stat made;
    if (::fstat(fd, &made) != 0)
        return false;
    const bool sameOwner = made.st_uid == existing.st_uid && made.st_gid == existing.st_gid;
    if (!sameOwner && ::fchown(fd, existing.st_uid, existing.st_gid) != 0)
        return false;
    return ::fchmod(fd, existing.st_mode & 07777) == 0; // after fchown, which may clear set-id bits
}

int syncAndRename(int fd, std::string_view contents, const std::string &tempPath, const std::string &path)
{
    const files::FileSizeSignalIgnored noSignal;
    std::size_t written = 0;
    if (const int failure = files::writeAllAt(fd, contents, 0, &written))
        return failure;
    if (::fsync(fd) != 0)
        return errno;
    return std::rename(tempPath.c_str(), path.c_str()) == 0 ? 0 : errno;
}

// Replaces path by a new file holding contents. The temporary file is kept
// locked until it has taken path's place.
int replaceThroughTemporary(const std::string &path, std::string_view contents,
                            const std::optional<struct stat> &existing)
{
    const std::string directory = directoryOf(path);
    const std::string baseName = fs::path(path).filename().string();
    save_temporaries::removeLeftBehind(directory, baseName);
    std::string tempPath;
    const int fd = save_temporaries::create(directory, baseName, &tempPath);
    if (fd < 0)
        return existing ? replaceInPlace(path, contents) : errno;
    if (existing && !takeOverAttributes(fd, *existing)) {
        ::unlink(tempPath.c_str());
        ::close(fd);
        return replaceInPlace(path, contents);
    }
    const int failure = syncAndRename(fd, contents, tempPath, path);
    if (failure)
        ::unlink(tempPath.c_str());
    ::close(fd);
    if (!failure)
        files::syncDirectory(directory);
    return failure;
}

} // namespace

int replaceFileContents(const std::string &path, std::string_view contents)
{
    std::string target;
    if (const int failure = followLinks(path, &target))
        return failure;
    std::optional<struct stat> existing;
    if (const int failure = checkWritable(target, &existing))
        return failure;
    if (existing && existing->st_nlink > 1)
        return replaceInPlace(target, contents);
    return replaceThroughTemporary(target, contents, existing);
}
