#include "monitors/readings_log.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "monitors/readings_csv.h"

namespace monitors
{

ReadingsLog::ReadingsLog(Complaint complain) : complain_(std::move(complain)) {}

ReadingsLog::~ReadingsLog()
{
    stop();
}

bool ReadingsLog::start(const std::string &path)
{
    stop();
    path_ = path;
    file_ = std::fopen(path.c_str(), "a");
    if (!file_) {
        fail(errno);
        return false;
    }
    struct stat status {
    };
    const bool isNew = fstat(fileno(file_), &status) == 0 && status.st_size == 0;
    return !isNew || writeLine(logHeader());
}

void ReadingsLog::append(const Sample &sample, const std::string &boardDescription,
                         const std::string &boardSerial, const std::string &limitCrossed)
{
    if (running())
        writeLine(logRow(sample, boardDescription, boardSerial, limitCrossed));
}

void ReadingsLog::appendNote(Clock::time_point time, const std::string &note)
{
    if (running())
        writeLine(logNoteRow(time, note));
}

void ReadingsLog::stop()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
}

bool ReadingsLog::writeLine(const std::string &line)
{
    errno = 0;
    if (std::fputs(line.c_str(), file_) < 0 || std::fputc('\n', file_) < 0 || std::fflush(file_) != 0) {
        fail(errno);
        return false;
    }
    return true;
}

void ReadingsLog::fail(int error)
{
    stop();
    const std::string reason = error != 0 ? std::strerror(error) : "write failed";
    complain_("Unable to write the readings log " + path_ + ": " + reason + ". Logging has stopped.");
}

} // namespace monitors
