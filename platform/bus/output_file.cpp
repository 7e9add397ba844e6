#include "platform/bus/output_file.h"

#include <cerrno>
#include <cstring>

namespace bus
{

OutputFile::~OutputFile()
{
    if (file_)
        std::fclose(file_);
}

void OutputFile::print(const char *format, ...)
{
    std::va_list args;
    va_start(args, format);
    vprint(format, args);
    va_end(args);
}

void OutputFile::vprint(const char *format, std::va_list args)
{
    if (!file_)
        return;
    errno = 0;
    if (std::vfprintf(file_, format, args) < 0)
        fail(errno);
}

void OutputFile::flush()
{
    if (!file_)
        return;
    errno = 0;
    if (std::fflush(file_) != 0)
        fail(errno);
}

void OutputFile::fail(int error)
{
    std::fclose(file_);
    file_ = nullptr;
    std::fprintf(stderr, "vorx-control: the %s stops here: %s\n", what_,
                 error != 0 ? std::strerror(error) : "write failed");
}

} // namespace bus
