// The low-level steps that writing a file safely is made of: whole writes at
// an offset, whole reads, and the file-size signal held off while they run.
#pragma once

#include <csignal>
#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace files
{

// While it lives, a write beyond the file-size limit fails with EFBIG instead
// of raising the signal that ends the process.
class FileSizeSignalIgnored
{
  public:
    FileSizeSignalIgnored();
    ~FileSizeSignalIgnored();
    FileSizeSignalIgnored(const FileSizeSignalIgnored &) = delete;
    FileSizeSignalIgnored &operator=(const FileSizeSignalIgnored &) = delete;

  private:
    struct sigaction previous_ {
    };
};

// Writes all of bytes at offset. Returns 0 or the errno value; *written says
// how many bytes reached the file either way.
int writeAllAt(int fd, std::string_view bytes, off_t offset, std::size_t *written);

// Reads size bytes from offset into *bytes. Returns 0 or the errno value
// (EIO when the file ends first).
int readAllAt(int fd, std::size_t size, off_t offset, std::string *bytes);

// Opens name in the folder open as folderFd, never leaving it: the kernel
// resolves the name beneath the folder and follows no symbolic link on the
// way (openat2 with RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS), so a name that is
// a link, or that someone turns into one, fails with ELOOP (EXDEV for a ".."
// or an absolute name) instead of reaching another file. Returns the new
// descriptor (close-on-exec), or -1 with errno set.
int openInFolder(int folderFd, const std::string &name, int flags, mode_t mode = 0);

// Makes a rename in the folder open as folderFd durable. A failure here
// cannot be undone and is not reported.
void syncFolder(int folderFd);

} // namespace files
