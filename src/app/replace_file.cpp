#include "src/app/replace_file.h"

#include <cerrno>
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

// The file being replaced, as it was found: its descriptor and status. A
// file that may be written but not read is open for writing only.
struct ExistingFile {
    int fd = -1;
    struct stat status {
    };
    bool readable = true;
};

// Opens the file for reading and writing, or writing only when it may not be
// read; ENOENT when there is none yet. What is not a regular file (a device,
// a FIFO) is refused before it is opened; the status that counts is the one
// of the file opened.
int openExisting(int folderFd, const std::string &name, ExistingFile *file)
{
    struct stat named;
    if (::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(named.st_mode))
        return S_ISDIR(named.st_mode) ? EISDIR : S_ISLNK(named.st_mode) ? ELOOP : EINVAL;
    constexpr int kFlags = O_NONBLOCK | O_NOCTTY;
    file->fd = files::openInFolder(folderFd, name, O_RDWR | kFlags);
    if (file->fd < 0 && errno == EACCES) {
        file->fd = files::openInFolder(folderFd, name, O_WRONLY | kFlags);
        file->readable = false;
    }
    if (file->fd < 0)
        return errno;
    return ::fstat(file->fd, &file->status) == 0 ? 0 : errno;
}

// An existing file must be a regular file that we may write. Root may write
// any file, but a file that nobody may write was made read-only on purpose.
int checkWritable(const struct stat &status)
{
    if (!S_ISREG(status.st_mode))
        return EINVAL;
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return EACCES;
    return 0;
}

// Its bytes are put back if the write fails, so they must be readable.
int replaceInPlace(const ExistingFile &file, std::string_view contents)
{
    return file.readable ? writeInPlace(file.fd, contents) : EACCES;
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

// The rename replaces whatever holds the name by then, a symbolic link
// included, and never what such a link points to.
int syncAndRename(int fd, std::string_view contents, int folderFd, const std::string &tempName,
                  const std::string &name)
{
    const files::FileSizeSignalIgnored noSignal;
    std::size_t written = 0;
    if (const int failure = files::writeAllAt(fd, contents, 0, &written))
        return failure;
    if (::fsync(fd) != 0)
        return errno;
    return ::renameat(folderFd, tempName.c_str(), folderFd, name.c_str()) == 0 ? 0 : errno;
}

// Replaces name by a new file holding contents. The temporary file is kept
// locked until it has taken the name's place.
int replaceThroughTemporary(int folderFd, const std::string &name, std::string_view contents,
                            const std::optional<ExistingFile> &existing)
{
    save_temporaries::removeLeftBehind(folderFd, name);
    std::string tempName;
    const int fd = save_temporaries::create(folderFd, name, &tempName);
    if (fd < 0)
        return existing ? replaceInPlace(*existing, contents) : errno;
    if (existing && !takeOverAttributes(fd, existing->status)) {
        ::unlinkat(folderFd, tempName.c_str(), 0);
        ::close(fd);
        return replaceInPlace(*existing, contents);
    }
    const int failure = syncAndRename(fd, contents, folderFd, tempName, name);
    if (failure)
        ::unlinkat(folderFd, tempName.c_str(), 0);
    ::close(fd);
    if (!failure)
        files::syncFolder(folderFd);
    return failure;
}

int replaceFound(int folderFd, const std::string &name, std::string_view contents, const ExistingFile &file)
{
    if (const int failure = checkWritable(file.status))
        return failure;
    if (file.status.st_nlink > 1)
        return replaceInPlace(file, contents);
    return replaceThroughTemporary(folderFd, name, contents, file);
}

} // namespace

int replaceFileInFolder(int folderFd, const std::string &name, std::string_view contents)
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return EINVAL;
    ExistingFile file;
    const int failure = openExisting(folderFd, name, &file);
    if (failure == ENOENT)
        return replaceThroughTemporary(folderFd, name, contents, std::nullopt);
    const int result = failure ? failure : replaceFound(folderFd, name, contents, file);
    if (file.fd >= 0)
        ::close(file.fd);
    return result;
}

int replaceFileContents(const std::string &path, std::string_view contents)
{
    std::string target;
    if (const int failure = followLinks(path, &target))
        return failure;
    const std::string name = fs::path(target).filename().string();
    if (name.empty())
        return EISDIR;
    const int folderFd = ::open(directoryOf(target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return errno;
    const int failure = replaceFileInFolder(folderFd, name, contents);
    ::close(folderFd);
    return failure;
}
