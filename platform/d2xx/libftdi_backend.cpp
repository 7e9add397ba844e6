// Real FTDI chips through libftdi1.
//
// Baud rate: the program asks for 921600 before it enters bit-bang mode, and
// it is handed to libftdi as it is, so the chip's rate generator is set as a
// D2XX driver would set it for 921600. libftdi multiplies a rate by 4 once
// bit-bang mode is on; a rate set after that point is divided by 4 first, so
// the call means the same thing whenever it is made.
#include <ftdi.h>

#include <map>
#include <memory>

#include "platform/d2xx/backend.h"

namespace d2xx {
namespace {

struct ContextDeleter {
    void operator()(ftdi_context *ctx) const { ftdi_free(ctx); }
};
using Context = std::unique_ptr<ftdi_context, ContextDeleter>;

struct ListDeleter {
    void operator()(ftdi_device_list *list) const { ftdi_list_free(&list); }
};

constexpr int kDescriptionSize = 64;
constexpr int kSerialSize = 16;
constexpr uint8_t kBitModeReset = 0x00;

class LibftdiBackend final : public Backend {
public:
    std::vector<ListedDevice> list() override
    {
        listed_.clear();
        listing_.reset();
        if (!listContext_)
            listContext_.reset(ftdi_new());
        if (!listContext_)
            return {};
        ftdi_device_list *found = nullptr;
        if (ftdi_usb_find_all(listContext_.get(), &found, 0, 0) <= 0) {
            ListDeleter{}(found);
            return {};
        }
        listing_.reset(found);
        std::vector<ListedDevice> devices;
        for (ftdi_device_list *node = found; node; node = node->next) {
            devices.push_back(describe(node->dev));
            listed_.push_back(node->dev);
        }
        return devices;
    }

    FT_STATUS open(int index, DeviceId *device) override
    {
        if (index < 0 || index >= static_cast<int>(listed_.size()))
            return FT_DEVICE_NOT_FOUND;
        Context ctx(ftdi_new());
        if (!ctx)
            return FT_OTHER_ERROR;
        if (ftdi_usb_open_dev(ctx.get(), listed_[index]) < 0)
            return FT_DEVICE_NOT_OPENED;
        *device = ++lastId_;
        open_.emplace(*device, std::move(ctx));
        return FT_OK;
    }

    FT_STATUS close(DeviceId device) override
    {
        auto it = open_.find(device);
        if (it == open_.end())
            return FT_INVALID_HANDLE;
        const int result = ftdi_usb_close(it->second.get());
        open_.erase(it);
        return result < 0 ? FT_IO_ERROR : FT_OK;
    }

    FT_STATUS setBaudRate(DeviceId device, uint32_t rate) override
    {
        ftdi_context *ctx = find(device);
        if (!ctx)
            return FT_INVALID_HANDLE;
        const int asked = ctx->bitbang_enabled ? static_cast<int>(rate / 4) : static_cast<int>(rate);
        return ftdi_set_baudrate(ctx, asked) < 0 ? FT_INVALID_BAUD_RATE : FT_OK;
    }

    FT_STATUS setBitMode(DeviceId device, uint8_t mask, uint8_t mode) override
    {
        ftdi_context *ctx = find(device);
        if (!ctx)
            return FT_INVALID_HANDLE;
        const int result = mode == kBitModeReset ? ftdi_disable_bitbang(ctx) : ftdi_set_bitmode(ctx, mask, mode);
        return result < 0 ? FT_IO_ERROR : FT_OK;
    }

    FT_STATUS getBitMode(DeviceId device, uint8_t *pins) override
    {
        ftdi_context *ctx = find(device);
        if (!ctx)
            return FT_INVALID_HANDLE;
        return ftdi_read_pins(ctx, pins) < 0 ? FT_IO_ERROR : FT_OK;
    }

    FT_STATUS write(DeviceId device, const uint8_t *bytes, uint32_t count, uint32_t *written) override
    {
        ftdi_context *ctx = find(device);
        if (!ctx)
            return FT_INVALID_HANDLE;
        const int result = ftdi_write_data(ctx, bytes, static_cast<int>(count));
        if (result < 0)
            return FT_IO_ERROR;
        *written = static_cast<uint32_t>(result);
        return FT_OK;
    }

private:
    ListedDevice describe(libusb_device *dev)
    {
        char description[kDescriptionSize] = {};
        char serial[kSerialSize] = {};
        ftdi_usb_get_strings2(listContext_.get(), dev, nullptr, 0, description, sizeof description, serial,
                              sizeof serial);
        return ListedDevice{description, serial, 0, 0, 0};
    }

    ftdi_context *find(DeviceId device)
    {
        auto it = open_.find(device);
        return it == open_.end() ? nullptr : it->second.get();
    }

    Context listContext_;
    std::unique_ptr<ftdi_device_list, ListDeleter> listing_;
    std::vector<libusb_device *> listed_;
    std::map<DeviceId, Context> open_;
    DeviceId lastId_ = 0;
};

} // namespace

Backend &libftdiBackend()
{
    static LibftdiBackend backend;
    return backend;
}

} // namespace d2xx
