#include "tests/usb_emulation/usbdevfs_handler.h"

#include <umockdev.h>

// <sys/ioctl.h> first: the usbdevfs header's request numbers need it.
#include <sys/ioctl.h>

#include <linux/usbdevice_fs.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "tests/usb_emulation/ftdi_requests.h"

namespace usbemu {
namespace {

constexpr size_t kSetupSize = 8;
constexpr unsigned kInterface = 0; // an FT232R's only interface
constexpr uint32_t kCapabilities = USBDEVFS_CAP_ZERO_PACKET | USBDEVFS_CAP_BULK_CONTINUATION |
                                   USBDEVFS_CAP_NO_PACKET_SIZE_LIM | USBDEVFS_CAP_BULK_SCATTER_GATHER |
                                   USBDEVFS_CAP_REAP_AFTER_DISCONNECT;

void complete(UMockdevIoctlClient *client, long result, int error)
{
    umockdev_ioctl_client_complete(client, result, error);
}

// The client's memory behind the pointer at `offset` of `data` (an owned
// reference), or null after answering the client with EFAULT.
UMockdevIoctlData *resolveOrFail(UMockdevIoctlClient *client, UMockdevIoctlData *data, size_t offset,
                                 size_t length)
{
    GError *error = nullptr;
    UMockdevIoctlData *resolved = umockdev_ioctl_data_resolve(data, offset, length, &error);
    if (!resolved) {
        g_clear_error(&error);
        complete(client, -1, EFAULT);
    }
    return resolved;
}

usbdevfs_urb *urbOf(UMockdevIoctlData *data)
{
    return reinterpret_cast<usbdevfs_urb *>(data->data);
}

ControlSetup setupOf(const uint8_t *bytes)
{
    return ControlSetup{bytes[0], bytes[1], static_cast<uint16_t>(bytes[2] | bytes[3] << 8),
                        static_cast<uint16_t>(bytes[4] | bytes[5] << 8),
                        static_cast<uint16_t>(bytes[6] | bytes[7] << 8)};
}

// The URB status the host controller reports for a transfer's result.
int statusOf(TransferResult result)
{
    switch (result) {
    case TransferResult::Done:
        return 0;
    case TransferResult::Stalled:
        return -EPIPE;
    case TransferResult::Gone:
        return -ENODEV;
    case TransferResult::ProtocolError:
        return -EPROTO;
    case TransferResult::NoResponse:
        return -ETIME;
    }
    return -EIO;
}

gboolean onIoctl(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer handler)
{
    static_cast<UsbdevfsHandler *>(handler)->handle(client);
    return TRUE;
}

} // namespace

UsbdevfsHandler::UsbdevfsHandler(EmulatedFtdiChip &chip) : chip_(chip), base_(umockdev_ioctl_base_new())
{
    g_signal_connect(base_, "handle-ioctl", G_CALLBACK(onIoctl), this);
}

UsbdevfsHandler::~UsbdevfsHandler()
{
    g_signal_handlers_disconnect_by_data(base_, this);
    for (Urb &urb : inFlight_)
        release(urb);
    for (Urb &urb : done_)
        release(urb);
    g_object_unref(base_);
}

std::string UsbdevfsHandler::kernelDriver() const
{
    std::lock_guard lock(mutex_);
    return driver_;
}

void UsbdevfsHandler::handle(UMockdevIoctlClient *client)
{
    const unsigned long request = umockdev_ioctl_client_get_request(client);
    UMockdevIoctlData *argument = umockdev_ioctl_client_get_arg(client);
    if (offBus() && request != USBDEVFS_REAPURBNDELAY && request != USBDEVFS_REAPURB) {
        complete(client, -1, ENODEV);
        return;
    }
    switch (request) {
    case USBDEVFS_GET_CAPABILITIES:
        capabilities(client, argument);
        return;
    case USBDEVFS_GETDRIVER:
        getDriver(client, argument);
        return;
    case USBDEVFS_IOCTL:
        interfaceIoctl(client, argument);
        return;
    case USBDEVFS_CLAIMINTERFACE:
        claim(client);
        return;
    case USBDEVFS_RELEASEINTERFACE:
        chip_.interfaceReleased();
        complete(client, 0, 0);
        return;
    case USBDEVFS_SETCONFIGURATION:
    case USBDEVFS_SETINTERFACE:
    case USBDEVFS_CLEAR_HALT:
    case USBDEVFS_RESET:
        complete(client, 0, 0);
        return;
    case USBDEVFS_SUBMITURB:
        submit(client, argument);
        return;
    case USBDEVFS_REAPURB:
    case USBDEVFS_REAPURBNDELAY:
        reap(client, argument);
        return;
    case USBDEVFS_DISCARDURB:
        discard(client, argument);
        return;
    default:
        complete(client, -1, ENOTTY);
        return;
    }
}

// The ioctl's argument is the client's pointer: the data behind it is resolved first.
void UsbdevfsHandler::capabilities(UMockdevIoctlClient *client, UMockdevIoctlData *argument)
{
    UMockdevIoctlData *target = resolveOrFail(client, argument, 0, sizeof(uint32_t));
    if (!target)
        return;
    const uint32_t value = kCapabilities;
    std::memcpy(target->data, &value, sizeof value);
    complete(client, 0, 0);
    g_object_unref(target);
}

void UsbdevfsHandler::getDriver(UMockdevIoctlClient *client, UMockdevIoctlData *argument)
{
    UMockdevIoctlData *target = resolveOrFail(client, argument, 0, sizeof(usbdevfs_getdriver));
    if (!target)
        return;
    auto *request = reinterpret_cast<usbdevfs_getdriver *>(target->data);
    const std::string driver = kernelDriver();
    if (request->interface != kInterface || driver.empty()) {
        complete(client, -1, ENODATA);
    } else {
        std::snprintf(request->driver, sizeof request->driver, "%s", driver.c_str());
        complete(client, 0, 0);
    }
    g_object_unref(target);
}

// A request for the interface's kernel driver; the only one answered is to
// let go of the interface, which libusb makes to detach the driver.
void UsbdevfsHandler::interfaceIoctl(UMockdevIoctlClient *client, UMockdevIoctlData *argument)
{
    UMockdevIoctlData *target = resolveOrFail(client, argument, 0, sizeof(usbdevfs_ioctl));
    if (!target)
        return;
    const auto *command = reinterpret_cast<const usbdevfs_ioctl *>(target->data);
    const bool disconnect = command->ifno == static_cast<int>(kInterface) &&
                            command->ioctl_code == static_cast<int>(USBDEVFS_DISCONNECT);
    bool wasBound = false;
    if (disconnect) {
        std::lock_guard lock(mutex_);
        wasBound = !driver_.empty();
        driver_.clear();
    }
    if (!disconnect)
        complete(client, -1, ENOTTY);
    else if (!wasBound)
        complete(client, -1, ENODATA);
    else
        complete(client, 0, 0);
    g_object_unref(target);
}

// As in the kernel, an interface a driver holds cannot be claimed.
void UsbdevfsHandler::claim(UMockdevIoctlClient *client)
{
    if (!kernelDriver().empty()) {
        complete(client, -1, EBUSY);
        return;
    }
    chip_.interfaceClaimed();
    complete(client, 0, 0);
}

// The URB goes in flight with the handler's copies of it and its buffer;
// it is carried out now when the chip answers.
void UsbdevfsHandler::submit(UMockdevIoctlClient *client, UMockdevIoctlData *argument)
{
    UMockdevIoctlData *urbData = resolveOrFail(client, argument, 0, sizeof(usbdevfs_urb));
    if (!urbData)
        return;
    const int length = urbOf(urbData)->buffer_length;
    UMockdevIoctlData *buffer = nullptr;
    if (length > 0) {
        buffer = resolveOrFail(client, urbData, offsetof(usbdevfs_urb, buffer), static_cast<size_t>(length));
        if (!buffer) {
            g_object_unref(urbData);
            return;
        }
    }
    {
        std::lock_guard lock(mutex_);
        inFlight_.push_back(Urb{urbData, buffer});
    }
    settleInFlight();
    complete(client, 0, 0);
}

// URBs in flight end when the device leaves the bus, and are carried out
// once the chip answers again.
void UsbdevfsHandler::settleInFlight()
{
    std::lock_guard lock(mutex_);
    if (inFlight_.empty())
        return;
    if (!retired_ && !chip_.gone() && !chip_.answering())
        return;
    for (Urb &urb : inFlight_) {
        if (retired_)
            urbOf(urb.urb)->status = -ENODEV;
        else
            carryOut(urb);
        done_.push_back(urb);
    }
    inFlight_.clear();
}

// The transfer on the chip: its status, length and received data go into
// the handler's copies, for the client to have when it reaps the URB.
void UsbdevfsHandler::carryOut(Urb &urb)
{
    usbdevfs_urb *request = urbOf(urb.urb);
    uint8_t *bytes = urb.buffer ? urb.buffer->data : nullptr;
    const uint32_t length = static_cast<uint32_t>(request->buffer_length);
    TransferResult result = TransferResult::Stalled;
    uint32_t actual = 0;
    if (request->type == USBDEVFS_URB_TYPE_CONTROL && length >= kSetupSize) {
        const ControlSetup setup = setupOf(bytes);
        std::vector<uint8_t> data(bytes + kSetupSize, bytes + length);
        result = chip_.control(setup, data);
        if (result == TransferResult::Done) {
            const bool toHost = setup.requestType & kRequestTypeDirectionIn;
            if (toHost)
                std::memcpy(bytes + kSetupSize, data.data(),
                            std::min<size_t>(data.size(), length - kSetupSize));
            actual = static_cast<uint32_t>(toHost ? data.size() : setup.length);
        }
    } else if (request->type == USBDEVFS_URB_TYPE_BULK && !(request->endpoint & kRequestTypeDirectionIn)) {
        result = chip_.bulkOut(bytes, length, &actual);
    } else if (request->type == USBDEVFS_URB_TYPE_BULK) {
        std::vector<uint8_t> data;
        result = chip_.bulkIn(length, data);
        if (result == TransferResult::Done) {
            std::memcpy(bytes, data.data(), data.size());
            actual = static_cast<uint32_t>(data.size());
        }
    }
    request->status = statusOf(result);
    request->actual_length = static_cast<int>(actual);
}

// Hands the oldest ended URB back: the client's pointer names it, and its
// status, length and data are written to the client's URB and buffer.
void UsbdevfsHandler::reap(UMockdevIoctlClient *client, UMockdevIoctlData *argument)
{
    settleInFlight();
    Urb urb{nullptr, nullptr};
    {
        std::lock_guard lock(mutex_);
        if (!done_.empty()) {
            urb = done_.front();
            done_.pop_front();
        }
    }
    if (!urb.urb) {
        complete(client, -1, offBus() ? ENODEV : EAGAIN);
        return;
    }
    UMockdevIoctlData *slot = resolveOrFail(client, argument, 0, sizeof(void *));
    if (!slot) {
        release(urb);
        return;
    }
    const uint64_t address = urb.urb->client_addr;
    std::memcpy(slot->data, &address, sizeof address);
    UMockdevIoctlData *clientUrb = resolveOrFail(client, slot, 0, sizeof(usbdevfs_urb));
    UMockdevIoctlData *clientBuffer = nullptr;
    if (clientUrb && urb.buffer)
        clientBuffer = resolveOrFail(client, clientUrb, offsetof(usbdevfs_urb, buffer), urb.buffer->data_len);
    if (clientUrb && (clientBuffer || !urb.buffer)) {
        urbOf(clientUrb)->status = urbOf(urb.urb)->status;
        urbOf(clientUrb)->actual_length = urbOf(urb.urb)->actual_length;
        if (clientBuffer)
            std::memcpy(clientBuffer->data, urb.buffer->data, urb.buffer->data_len);
        complete(client, 0, 0);
    }
    if (clientBuffer)
        g_object_unref(clientBuffer);
    if (clientUrb)
        g_object_unref(clientUrb);
    g_object_unref(slot);
    release(urb);
}

// A URB in flight ends as discarded (-ENOENT), to be reaped; one that has
// already ended cannot be found (EINVAL), as in the kernel.
void UsbdevfsHandler::discard(UMockdevIoctlClient *client, UMockdevIoctlData *argument)
{
    uint64_t address = 0;
    std::memcpy(&address, argument->data, std::min<size_t>(sizeof address, argument->data_len));
    bool found = false;
    {
        std::lock_guard lock(mutex_);
        const auto it = std::find_if(inFlight_.begin(), inFlight_.end(),
                                     [address](const Urb &urb) { return urb.urb->client_addr == address; });
        if (it != inFlight_.end()) {
            urbOf(it->urb)->status = -ENOENT;
            urbOf(it->urb)->actual_length = 0;
            done_.push_back(*it);
            inFlight_.erase(it);
            found = true;
        }
    }
    complete(client, found ? 0 : -1, found ? 0 : EINVAL);
}

void UsbdevfsHandler::release(Urb &urb)
{
    if (urb.buffer)
        g_object_unref(urb.buffer);
    g_object_unref(urb.urb);
}

} // namespace usbemu
