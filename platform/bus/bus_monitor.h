// The bus monitor: fed with every byte written to a board and every pin
// read, whichever backend is in use. Given a log file it appends a decoded
// transaction log, one line per transaction, flushed as it happens, each run
// opened by its date and time and ended by CLOSE while a board is open; given
// a trace file, a VCD trace of the eight lines, one time step per byte at the
// bit-bang rate. Given neither it does nothing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace bus
{

class Monitor
{
  public:
    virtual ~Monitor() = default;
    virtual void opened(const std::string &description) = 0;
    virtual void closed() = 0;
    virtual void bitModeSet(uint8_t mask) = 0;
    virtual void written(const uint8_t *bytes, uint32_t count) = 0;
    virtual void pinsRead(uint8_t pins) = 0;
};

// A file the monitor writes, and the name it goes by where the program was
// told of it (an option or a variable), for the line that says it cannot be
// written. An empty path: no such file.
struct MonitorFile {
    std::string path;
    std::string toldAs;
};

struct MonitorFiles {
    MonitorFile log;   // appended: the log keeps the history of earlier runs
    MonitorFile trace; // written anew: the trace is one run's
};

// The files the process's monitor writes from its next use on; the monitor in
// use closes its files now.
void configureMonitor(MonitorFiles files);

// The process's monitor, opening the files configured on first use (none
// until configured). A log or trace that cannot be written is reported in one
// line on standard error.
Monitor &monitor();

// A monitor of its own writing to these files (either may be null; it closes
// them): for a board model outside the driver interface, such as an emulated chip.
std::unique_ptr<Monitor> recordingMonitor(std::FILE *log, std::FILE *vcd);

} // namespace bus
