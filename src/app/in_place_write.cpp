#include "src/app/in_place_write.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "src/app/file_writes.h"

namespace
{

// Puts the previous contents back after a failed write. end is how far the
// file may differ from them: bytes beyond it were never touched.
void putBack(int fd, const std::string &previous, std::size_t end)
{
    std::size_t written = 0;
    files::writeAllAt(fd, std::string_view(previous).substr(0, end), 0, &written);
    if (::ftruncate(fd, static_cast<off_t>(previous.size())) == 0)
        ::fsync(fd);
}

int reserveLength(int fd, std::size_t oldLength, std::size_t newLength)
{
    if (newLength <= oldLength)
        return 0;
    return ::posix_fallocate(fd, static_cast<off_t>(oldLength), static_cast<off_t>(newLength - oldLength));
}

int cutToLength(int fd, std::size_t newLength)
{
    return ::ftruncate(fd, static_cast<off_t>(newLength)) == 0 ? 0 : errno;
}

} // namespace

int writeInPlace(int fd, std::string_view contents)
{
    const files::FileSizeSignalIgnored noSignal;
    struct stat status;
    if (::fstat(fd, &status) != 0)
        return errno;
    if (!S_ISREG(status.st_mode))
        return EINVAL;
    if (static_cast<std::size_t>(status.st_size) > kMaxInPlaceBytes)
        return EFBIG;
    std::string previous;
    if (const int failure = files::readAllAt(fd, static_cast<std::size_t>(status.st_size), 0, &previous))
        return failure;

    if (const int failure = reserveLength(fd, previous.size(), contents.size())) {
        putBack(fd, previous, 0);
        return failure;
    }
    std::size_t touched = 0; // bytes from the start that may differ from before
    int failure = files::writeAllAt(fd, contents, 0, &touched);
    if (!failure && contents.size() < previous.size()) {
        failure = cutToLength(fd, contents.size());
        if (!failure)
            touched = previous.size(); // the tail is gone too
    }
    if (!failure && ::fsync(fd) != 0)
        failure = errno;
    if (failure)
        putBack(fd, previous, touched);
    return failure;
}
