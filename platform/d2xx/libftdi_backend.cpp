// Real FTDI chips through libftdi1.
//
// Baud rate: the program asks for 921600 before it enters bit-bang mode, and
// it is handed to libftdi as it is, so the chip's rate generator is set as a
// D2XX driver would set it for 921600. libftdi multiplies a rate by 4 once
// bit-bang mode is on; a rate set after that point is divided by 4 first, so
// the call means the same thing whenever it is made.
//
// Every transfer waits at most kTransferTimeoutMs (libftdi1's own default is
// 5 s): a chip that stops answering costs one timeout, and the caller sees a
// failure. A device's strings are read once, when it first appears in a
// listing: it keeps them until it leaves the bus, and a chip that stops
// answering then costs the listing nothing.
#include <ftdi.h>
#include <libusb.h>

#include <map>
#include <memory>
#include <optional>

#include "platform/d2xx/libftdi_backend.h"

namespace d2xx
{
namespace
{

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
// The longest bit-bang write (1024 bytes) and a pin read each take a few
// milliseconds on a chip that answers.
constexpr int kTransferTimeoutMs = 250;
constexpr int kInterfaceNotClaimed = -5; // ftdi_usb_open_dev: "unable to claim usb device"

Context newContext()
{
    Context ctx(ftdi_new());
    if (ctx) {
        ctx->usb_read_timeout = kTransferTimeoutMs;
        ctx->usb_write_timeout = kTransferTimeoutMs;
    }
    return ctx;
}

class LibftdiBackend final : public Backend
{
  public:
    // The previous listing stays referenced until the new one is made, so a
    // device in both is the same libusb device, with the strings read before.
    std::vector<ListedDevice> list() override
    {
        if (!listContext_)
            listContext_ = newContext();
        if (!listContext_)
            return {};
        ftdi_device_list *found = nullptr;
        if (ftdi_usb_find_all(listContext_.get(), &found, 0, 0) <= 0) {
            ListDeleter{}(found);
            found = nullptr;
        }
        std::map<libusb_device *, ListedDevice> described;
        std::vector<ListedDevice> devices;
        std::vector<libusb_device *> listed;
        for (ftdi_device_list *node = found; node; node = node->next) {
            auto known = described_.find(node->dev);
            const std::optional<ListedDevice> strings =
                known != described_.end() ? std::optional(known->second) : describe(node->dev);
            if (strings)
                described.emplace(node->dev, *strings);
            ListedDevice device = strings.value_or(ListedDevice{});
            device.openAs = openAs(node->dev);
            devices.push_back(device);
            listed.push_back(node->dev);
        }
        described_ = std::move(described);
        listed_ = std::move(listed);
        listing_.reset(found);
        return devices;
    }

    FT_STATUS open(int index, DeviceId *device) override
    {
        if (index < 0 || index >= static_cast<int>(listed_.size()))
            return FT_DEVICE_NOT_FOUND;
        Context ctx = newContext();
        if (!ctx)
            return FT_OTHER_ERROR;
        // libftdi1 gives -5 when the interface cannot be claimed: another
        // program holds the chip. Any other failure is told apart from it.
        const int opened = ftdi_usb_open_dev(ctx.get(), listed_[index]);
        if (opened == kInterfaceNotClaimed)
            return FT_DEVICE_NOT_OPENED;
        if (opened < 0)
            return FT_OTHER_ERROR;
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
        const int result =
            mode == kBitModeReset ? ftdi_disable_bitbang(ctx) : ftdi_set_bitmode(ctx, mask, mode);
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
    // The device's strings; none when they cannot be read (read again next time).
    std::optional<ListedDevice> describe(libusb_device *dev)
    {
        char description[kDescriptionSize] = {};
        char serial[kSerialSize] = {};
        if (ftdi_usb_get_strings2(listContext_.get(), dev, nullptr, 0, description, sizeof description,
                                  serial, sizeof serial) < 0)
            return std::nullopt;
        return ListedDevice{description, serial, 0, 0, 0};
    }

    DeviceId openAs(libusb_device *dev) const
    {
        for (const auto &[device, ctx] : open_)
            if (ctx->usb_dev && libusb_get_device(ctx->usb_dev) == dev)
                return device;
        return 0;
    }

    ftdi_context *find(DeviceId device)
    {
        auto it = open_.find(device);
        return it == open_.end() ? nullptr : it->second.get();
    }

    Context listContext_;
    std::unique_ptr<ftdi_device_list, ListDeleter> listing_;
    std::vector<libusb_device *> listed_;
    std::map<libusb_device *, ListedDevice> described_; // devices of listing_ whose strings were read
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
