// The bus monitor: fed with every byte written to a board and every pin
// read, whichever backend is in use. With VORX_BUS_LOG=<path> it appends a
// decoded transaction log, one line per transaction, flushed as it happens,
// each run opened by its date and time and ended by CLOSE while a board is open;
// with VORX_BUS_VCD=<path> a VCD trace of the eight lines, one time step per
// byte at the bit-bang rate. With neither set it does nothing.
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

// The process's monitor, configured from the environment on first use. A log
// or trace that cannot be written is reported in one line on standard error.
Monitor &monitor();

// A monitor of its own writing to these files (either may be null; it closes
// them): for a board model outside the driver interface, such as an emulated chip.
std::unique_ptr<Monitor> recordingMonitor(std::FILE *log, std::FILE *vcd);

// Closes the current log and trace and reads the environment again (tests, tools).
void reconfigureMonitor();

} // namespace bus
