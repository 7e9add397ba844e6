// The contract every driver backend keeps: list its devices, open one of its
// latest listing, and move bytes in bit-bang mode. Statuses are FT_STATUS
// values (0 is success). A listing names the open device behind each entry,
// so that a device that left and came back (a new device) is told from the
// one still held open. Every transfer is bounded in time: a device that stops
// answering fails the transfer instead of holding the caller.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d2xx/ftd2xx.h"

namespace d2xx
{

struct ListedDevice {
    std::string description;
    std::string serialNumber;
    uint32_t type = 0;
    uint32_t id = 0;
    uint32_t locId = 0;
    uint64_t openAs = 0; // the DeviceId this process has it open as; 0 when not open
};

using DeviceId = uint64_t;

class Backend
{
  public:
    virtual ~Backend() = default;
    // Lists the devices now attached; open() takes an index into this listing.
    virtual std::vector<ListedDevice> list() = 0;
    virtual FT_STATUS open(int index, DeviceId *device) = 0;
    virtual FT_STATUS close(DeviceId device) = 0;
    virtual FT_STATUS setBaudRate(DeviceId device, uint32_t rate) = 0;
    virtual FT_STATUS setBitMode(DeviceId device, uint8_t mask, uint8_t mode) = 0;
    virtual FT_STATUS getBitMode(DeviceId device, uint8_t *pins) = 0;
    virtual FT_STATUS write(DeviceId device, const uint8_t *bytes, uint32_t count, uint32_t *written) = 0;
};

// The driver interface lists the devices of its backends in the order they
// were added; a backend added again keeps its place. A backend removed takes
// its listed and open devices with it.
void addBackend(Backend &backend);
void removeBackend(Backend &backend);

// Closes every device still open and forgets the listings, as the end of the
// process does (tests).
void resetDriver();

} // namespace d2xx
