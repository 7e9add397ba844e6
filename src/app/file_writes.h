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

// Makes a rename in directory durable. A failure here cannot be undone and
// is not reported.
void syncDirectory(const std::string &directory);

} // namespace files
