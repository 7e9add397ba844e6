#include "tests/usb_emulation/usbdevfs_handler.h"

#include <umockdev.h>

// <sys/ioctl.h> first: the usbdevfs header's request numbers need it.
#include <sys/ioctl.h>

#include <linux/usbdevice_fs.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

#include "tests/usb_emulation/ftdi_requests.h"

namespace usbemu {
namespace {

constexpr size_t kSetupSize = 8;
constexpr uint32_t kCapabilities = USBDEVFS_CAP_ZERO_PACKET | USBDEVFS_CAP_BULK_CONTINUATION |
                                   USBDEVFS_CAP_NO_PACKET_SIZE_LIM | USBDEVFS_CAP_BULK_SCATTER_GATHER |
                                   USBDEVFS_CAP_REAP_AFTER_DISCONNECT;

void complete(UMockdevIoctlClient *client, long result, int error)
{
    umockdev_ioctl_client_complete(client, result, error);
}

ControlSetup setupOf(const uint8_t *bytes)
{
    return ControlSetup{bytes[0], bytes[1], static_cast<uint16_t>(bytes[2] | bytes[3] << 8),
                        static_cast<uint16_t>(bytes[4] | bytes[5] << 8), static_cast<uint16_t>(bytes[6] | bytes[7] << 8)};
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
    for (UMockdevIoctlData *urb : done_)
        g_object_unref(urb);
    g_object_unref(base_);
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
    case USBDEVFS_IOCTL: // kernel driver detach: no driver is bound
        complete(client, -1, ENODATA);
        return;
    case USBDEVFS_CLAIMINTERFACE:
        chip_.interfaceClaimed();
        complete(client, 0, 0);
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
        discard(client);
        return;
    default:
        complete(client, -1, ENOTTY);
        return;
    }
}

// The ioctl's argument is the client's pointer: the data behind it is resolved first.
void UsbdevfsHandler::capabilities(UMockdevIoctlClient *client, UMockdevIoctlData *argument)
{
    GError *error = nullptr;
    UMockdevIoctlData *target = umockdev_ioctl_data_resolve(argument, 0, sizeof(uint32_t), &error);
    if (!target) {
        g_clear_error(&error);
        complete(client, -1, EFAULT);
        return;
    }
    const uint32_t value = kCapabilities;
    std::memcpy(target->data, &value, sizeof value);
    complete(client, 0, 0);
    g_object_unref(target);
}

// Carries the URB out at once: its status, length and data are written back
// to the client now, and it is handed over at the next reap.
void UsbdevfsHandler::submit(UMockdevIoctlClient *client, UMockdevIoctlData *argument)
{
    GError *error = nullptr;
    UMockdevIoctlData *urbData = umockdev_ioctl_data_resolve(argument, 0, sizeof(usbdevfs_urb), &error);
    if (!urbData) {
        g_clear_error(&error);
        complete(client, -1, EFAULT);
        return;
    }
    auto *urb = reinterpret_cast<usbdevfs_urb *>(urbData->data);
    UMockdevIoctlData *buffer = nullptr;
    if (urb->buffer_length > 0) {
        buffer = umockdev_ioctl_data_resolve(urbData, offsetof(usbdevfs_urb, buffer), urb->buffer_length, &error);
        if (!buffer) {
            g_clear_error(&error);
            g_object_unref(urbData);
            complete(client, -1, EFAULT);
            return;
        }
    }
    uint8_t *bytes = buffer ? buffer->data : nullptr;
    const uint32_t length = static_cast<uint32_t>(urb->buffer_length);
    TransferResult result = TransferResult::Stalled;
    uint32_t actual = 0;
    if (urb->type == USBDEVFS_URB_TYPE_CONTROL && length >= kSetupSize) {
        const ControlSetup setup = setupOf(bytes);
        std::vector<uint8_t> data(bytes + kSetupSize, bytes + length);
        result = chip_.control(setup, data);
        if (result == TransferResult::Done) {
            const bool toHost = setup.requestType & kRequestTypeDirectionIn;
            if (toHost)
                std::memcpy(bytes + kSetupSize, data.data(), std::min<size_t>(data.size(), length - kSetupSize));
            actual = static_cast<uint32_t>(toHost ? data.size() : setup.length);
        }
    } else if (urb->type == USBDEVFS_URB_TYPE_BULK && !(urb->endpoint & kRequestTypeDirectionIn)) {
        result = chip_.bulkOut(bytes, length, &actual);
    } else if (urb->type == USBDEVFS_URB_TYPE_BULK) {
        std::vector<uint8_t> data;
        result = chip_.bulkIn(length, data);
        if (result == TransferResult::Done) {
            std::memcpy(bytes, data.data(), data.size());
            actual = static_cast<uint32_t>(data.size());
        }
    }
    urb->status = statusOf(result);
    urb->actual_length = static_cast<int>(actual);
    {
        std::lock_guard lock(mutex_);
        done_.push_back(g_object_ref(urbData));
    }
    // The data goes back to the client on completion: release it only then.
    complete(client, 0, 0);
    if (buffer)
        g_object_unref(buffer);
    g_object_unref(urbData);
}

void UsbdevfsHandler::reap(UMockdevIoctlClient *client, UMockdevIoctlData *argument)
{
    UMockdevIoctlData *urbData = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (!done_.empty()) {
            urbData = done_.front();
            done_.pop_front();
        }
    }
    if (!urbData) {
        complete(client, -1, offBus() ? ENODEV : EAGAIN);
        return;
    }
    GError *error = nullptr;
    UMockdevIoctlData *slot = umockdev_ioctl_data_resolve(argument, 0, sizeof(void *), &error);
    if (!slot) {
        g_clear_error(&error);
        g_object_unref(urbData);
        complete(client, -1, EFAULT);
        return;
    }
    // The client's pointer now names its URB, whose status, length and data
    // reached the client when it was submitted. Only the pointer is written:
    // a child attached here would be written back again on later reaps.
    const uint64_t address = urbData->client_addr;
    std::memcpy(slot->data, &address, sizeof address);
    complete(client, 0, 0);
    g_object_unref(slot);
    g_object_unref(urbData);
}

// Every URB is already carried out when it can be discarded: nothing to stop.
void UsbdevfsHandler::discard(UMockdevIoctlClient *client)
{
    complete(client, -1, EINVAL);
}

} // namespace usbemu
