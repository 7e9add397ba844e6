// Extra devices for the driver's list: plain FTDI chips with given
// descriptions, listed after the real devices and the virtual board.
#pragma once

#include <string>
#include <vector>

#include "platform/d2xx/backend.h"

class ListedDevices final : public d2xx::Backend
{
  public:
    explicit ListedDevices(std::vector<std::string> descriptions) : descriptions_(std::move(descriptions))
    {
        d2xx::addBackend(*this);
    }
    ~ListedDevices() override { d2xx::removeBackend(*this); }

    std::vector<d2xx::ListedDevice> list() override
    {
        std::vector<d2xx::ListedDevice> devices;
        for (const std::string &description : descriptions_)
            devices.push_back({description, "", 0, 0, 0});
        return devices;
    }
    FT_STATUS open(int index, d2xx::DeviceId *device) override
    {
        opened.push_back(index);
        *device = static_cast<d2xx::DeviceId>(index + 1);
        return FT_OK;
    }
    FT_STATUS close(d2xx::DeviceId) override { return FT_OK; }
    FT_STATUS setBaudRate(d2xx::DeviceId, uint32_t) override { return FT_OK; }
    FT_STATUS setBitMode(d2xx::DeviceId, uint8_t, uint8_t) override { return FT_OK; }
    FT_STATUS getBitMode(d2xx::DeviceId, uint8_t *pins) override
    {
        *pins = 0xFF;
        return FT_OK;
    }
    FT_STATUS write(d2xx::DeviceId, const uint8_t *, uint32_t count, uint32_t *written) override
    {
        *written = count;
        return FT_OK;
    }

    std::vector<int> opened;

  private:
    std::vector<std::string> descriptions_;
};
