// The readings log: a CSV file that gets one row per read-back tick, appended
// and flushed as it comes, so that a run cut short keeps every row written.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "monitors/sample.h"

namespace monitors
{

class ReadingsLog
{
  public:
    // Told once, in a sentence for the operator, when the file cannot be
    // written; logging has stopped by then.
    using Complaint = std::function<void(const std::string &text)>;

    explicit ReadingsLog(Complaint complain);
    ~ReadingsLog();
    ReadingsLog(const ReadingsLog &) = delete;
    ReadingsLog &operator=(const ReadingsLog &) = delete;

    // Ends a log already running, then appends to path from now on; a new or
    // empty file gets the header row first. False (after the complaint) when
    // the file cannot be opened or written.
    bool start(const std::string &path);
    // One row; a failed write complains and stops the log.
    void append(const Sample &sample, const std::string &boardDescription, const std::string &boardSerial,
                const std::string &limitCrossed);
    // An operator's note, a row of its own.
    void appendNote(Clock::time_point time, const std::string &note);
    void stop();

    bool running() const { return file_ != nullptr; }
    const std::string &path() const { return path_; }

  private:
    bool writeLine(const std::string &line);
    void fail(int error);

    Complaint complain_;
    std::FILE *file_ = nullptr;
    std::string path_;
};

} // namespace monitors
