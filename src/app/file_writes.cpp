#include "src/app/file_writes.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace files
{

FileSizeSignalIgnored::FileSizeSignalIgnored()
{
    struct sigaction ignore {
    };
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &previous_);
}

FileSizeSignalIgnored::~FileSizeSignalIgnored()
{
    ::sigaction(SIGXFSZ, &previous_, nullptr);
}

int writeAllAt(int fd, std::string_view bytes, off_t offset, std::size_t *written)
{
    *written = 0;
    while (*written < bytes.size()) {
        const ssize_t count = ::pwrite(fd, bytes.data() + *written, bytes.size() - *written,
                                       offset + static_cast<off_t>(*written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return errno;
        if (count == 0)
            return EIO;
        *written += static_cast<std::size_t>(count);
    }
    return 0;
}

int readAllAt(int fd, std::size_t size, off_t offset, std::string *bytes)
{
    bytes->assign(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count =
            ::pread(fd, bytes->data() + done, size - done, offset + static_cast<off_t>(done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return errno;
        if (count == 0)
            return EIO;
        done += static_cast<std::size_t>(count);
    }
    return 0;
}

int openInFolder(int folderFd, const std::string &name, int flags, mode_t mode)
{
    open_how how{};
    how.flags = static_cast<uint64_t>(flags | O_CLOEXEC);
    how.mode = (flags & O_CREAT) ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
    const long fd = ::syscall(SYS_openat2, folderFd, name.c_str(), &how, sizeof how);
    return fd < 0 ? -1 : static_cast<int>(fd);
}

void syncFolder(int folderFd)
{
    const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace files
