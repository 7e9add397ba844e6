#include "src/app/settings_input.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

bool isRegularFile(int fd)
{
    struct stat status;
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

// Up to kMaxSettingsBytes from the start of the file; false on a read error.
bool readBounded(int fd, std::string *text)
{
    text->resize(kMaxSettingsBytes);
    std::size_t done = 0;
    while (done < kMaxSettingsBytes) {
        const ssize_t count =
            ::pread(fd, text->data() + done, kMaxSettingsBytes - done, static_cast<off_t>(done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    text->resize(done);
    return true;
}

} // namespace

SettingsInput::SettingsInput(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    takeFrom(fd);
    ::close(fd);
}

SettingsInput::SettingsInput(int fd)
{
    takeFrom(fd);
}

void SettingsInput::takeFrom(int fd)
{
    if (isRegularFile(fd) && readBounded(fd, &text_))
        file_ = ::fmemopen(text_.data(), text_.size(), "r");
}

SettingsInput::~SettingsInput()
{
    if (file_)
        std::fclose(file_);
}
