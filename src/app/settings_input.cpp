#include "src/app/settings_input.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

int openRegularFile(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Up to kMaxSettingsBytes from the start of the file; false on a read error.
bool readBounded(int fd, std::string *text)
{
    text->resize(kMaxSettingsBytes);
    std::size_t done = 0;
    while (done < kMaxSettingsBytes) {
        const ssize_t count = ::read(fd, text->data() + done, kMaxSettingsBytes - done);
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
    const int fd = openRegularFile(path);
    if (fd < 0)
        return;
    const bool read = readBounded(fd, &text_);
    ::close(fd);
    if (read)
        file_ = ::fmemopen(text_.data(), text_.size(), "r");
}

SettingsInput::~SettingsInput()
{
    if (file_)
        std::fclose(file_);
}
