// The calls of the driver interface as the program makes them, and the
// observers that follow them (a record of calls for tests, say). Observers
// are told of every call, after it, in the order the calls were made.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/d2xx/ftd2xx.h"

namespace d2xx
{

// One call of the driver interface as the program made it.
struct DriverCall {
    enum Kind {
        CreateDeviceInfoList,
        GetDeviceInfoList,
        ListDevices,
        Open,
        Close,
        SetBaudRate,
        SetBitMode,
        GetBitMode,
        Write,
        GetDeviceInfo,
        IoCtl,
    } kind;
    FT_STATUS status = FT_OK;
    uint32_t arg = 0;           // baud rate; (mask << 8 | mode); device number; pins read; I/O control code
    std::vector<uint8_t> bytes; // the bytes of a write
};

class CallObserver
{
  public:
    virtual ~CallObserver() = default;
    // A call has been made; the bytes of a write are the caller's, valid
    // only while this runs.
    virtual void called(DriverCall::Kind kind, FT_STATUS status, uint32_t arg,
                        std::span<const uint8_t> bytes) = 0;
};

// Attaches the observer for the rest of the process; attached twice, it is
// told once.
void addObserver(CallObserver &observer);

} // namespace d2xx
