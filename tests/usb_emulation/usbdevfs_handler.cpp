#include "tests/usb_emulation/usbdevfs_handler.h"

#include <umockdev.h>

// <sys/ioctl.h> first: the usbdevfs header's request numbers need it.
#include <sys/ioctl.h>

#include <linux/usbdevice_fs.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "tests/usb_emulation/ftdi_requests.h"

namespace usbemu
{
namespace
{

constexpr size_t kSetupSize = 8;
constexpr size_t kTimingsKept = 4096;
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

UrbKind kindOf(const usbdevfs_urb &urb)
{
    if (urb.type == USBDEVFS_URB_TYPE_CONTROL)
        return UrbKind::Control;
    return (urb.endpoint & kRequestTypeDirectionIn) ? UrbKind::BulkIn : UrbKind::BulkOut;
}

// The transactions a URB takes on the bus: one for a control transfer, one
// per 64-byte packet for a bulk transfer.
int transactionsOf(const usbdevfs_urb &urb)
{
    if (urb.type == USBDEVFS_URB_TYPE_CONTROL)
        return 1;
    return bulkPackets(static_cast<uint32_t>(urb.buffer_length));
}

std::chrono::steady_clock::time_point steadyTime(Nanoseconds time)
{
    return std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(time));
}

gboolean onIoctl(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer handler)
{
    static_cast<UsbdevfsHandler *>(handler)->handle(client);
    return TRUE;
}

} // namespace

UsbdevfsHandler::UsbdevfsHandler(EmulatedFtdiChip &chip)
    : chip_(chip), base_(umockdev_ioctl_base_new()), heldReapAnswerer_([this] { answerHeldReaps(); })
{
    g_signal_connect(base_, "handle-ioctl", G_CALLBACK(onIoctl), this);
}

UsbdevfsHandler::~UsbdevfsHandler()
{
    stopAnsweringHeldReaps();
    g_signal_handlers_disconnect_by_data(base_, this);
    for (Urb &urb : inFlight_)
        release(urb);
    for (Urb &urb : done_)
        release(urb);
    g_object_unref(base_);
}

void UsbdevfsHandler::retire()
{
    retired_ = true;
    stopAnsweringHeldReaps();
}

// What is held is answered at once; a reap held later is answered as it comes.
void UsbdevfsHandler::stopAnsweringHeldReaps()
{
    {
        std::lock_guard lock(heldMutex_);
        if (stopping_)
            return;
        stopping_ = true;
    }
    heldChanged_.notify_one();
    heldReapAnswerer_.join();
}

std::vector<UrbTiming> UsbdevfsHandler::urbTimings() const
{
    std::lock_guard lock(mutex_);
    return {timings_.begin(), timings_.end()};
}

std::string UsbdevfsHandler::kernelDriver() const
{
    std::lock_guard lock(mutex_);
    return driver_;
}

void UsbdevfsHandler::handle(UMockdevIoctlClient *client)
{
    // The submission time is the request's arrival, before the round trips
    // that fetch the URB from the client.
    const Nanoseconds arrived = usbNow();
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
        submit(client, argument, arrived);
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
    if (!kernelDriver().empty() || chip_.claimedElsewhere()) {
        complete(client, -1, EBUSY);
        return;
    }
    chip_.interfaceClaimed();
    complete(client, 0, 0);
}

// The URB goes in flight with the handler's copies of it and its buffer,
// and its completion time: now, or, keeping USB time, the end of the frame
// the bus schedules it in. It is carried out then when the chip answers.
void UsbdevfsHandler::submit(UMockdevIoctlClient *client, UMockdevIoctlData *argument, Nanoseconds now)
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
    const usbdevfs_urb &request = *urbOf(urbData);
    const bool keepsTime = chip_.keepsUsbTime();
    {
        std::lock_guard lock(mutex_);
        const Nanoseconds completesAt = keepsTime ? frames_.schedule(now, transactionsOf(request)) : now;
        inFlight_.push_back(
            Urb{urbData, buffer, completesAt,
                UrbTiming{kindOf(request), static_cast<uint32_t>(length), now, completesAt, now}});
    }
    settleInFlight(now);
    complete(client, 0, 0);
}

// URBs in flight end, in order, when the device leaves the bus; they are
// carried out at their completion time, or once the chip answers again.
void UsbdevfsHandler::settleInFlight(Nanoseconds now)
{
    std::lock_guard lock(mutex_);
    while (!inFlight_.empty()) {
        Urb &urb = inFlight_.front();
        const bool leftBus = retired_ || chip_.gone();
        if (!leftBus && (!chip_.answering() || urb.completesAt > now))
            return;
        if (retired_)
            urbOf(urb.urb)->status = -ENODEV;
        else
            carryOut(urb);
        // Without USB time a URB completes as it is carried out.
        const bool timed = urb.completesAt != urb.timing.submitted;
        urb.timing.completed = timed && !leftBus ? urb.completesAt : now;
        done_.push_back(urb);
        inFlight_.pop_front();
    }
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
        result = chip_.control(setup, data, urb.completesAt);
        if (result == TransferResult::Done) {
            const bool toHost = setup.requestType & kRequestTypeDirectionIn;
            if (toHost)
                std::memcpy(bytes + kSetupSize, data.data(),
                            std::min<size_t>(data.size(), length - kSetupSize));
            actual = static_cast<uint32_t>(toHost ? data.size() : setup.length);
        }
    } else if (request->type == USBDEVFS_URB_TYPE_BULK && !(request->endpoint & kRequestTypeDirectionIn)) {
        result = chip_.bulkOut(bytes, length, &actual, urb.completesAt);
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

// Hands the oldest ended URB back. Keeping USB time, a reap that finds
// none while a URB is due is held until that URB's completion time.
void UsbdevfsHandler::reap(UMockdevIoctlClient *client, UMockdevIoctlData *argument)
{
    settleInFlight(usbNow());
    if (std::optional<Urb> urb = takeEnded())
        answerReap(client, argument, *urb);
    else if (const std::optional<Nanoseconds> due = nextCompletion())
        hold(client, argument, *due);
    else
        answerEmptyReap(client);
}

std::optional<UsbdevfsHandler::Urb> UsbdevfsHandler::takeEnded()
{
    std::lock_guard lock(mutex_);
    if (done_.empty())
        return std::nullopt;
    Urb urb = done_.front();
    done_.pop_front();
    return urb;
}

// The completion time of the next URB in flight, when the chip keeps USB
// time and answers. A retired node asks its chip nothing: a test's chip is
// gone once it is unplugged, while a client may still reap at the node.
std::optional<Nanoseconds> UsbdevfsHandler::nextCompletion() const
{
    if (offBus() || !chip_.keepsUsbTime() || !chip_.answering())
        return std::nullopt;
    std::lock_guard lock(mutex_);
    if (inFlight_.empty())
        return std::nullopt;
    return inFlight_.front().completesAt;
}

void UsbdevfsHandler::answerEmptyReap(UMockdevIoctlClient *client)
{
    complete(client, -1, offBus() ? ENODEV : EAGAIN);
}

// The client's pointer names the URB; its status, length and data are
// written to the client's URB and buffer, and its times recorded.
void UsbdevfsHandler::answerReap(UMockdevIoctlClient *client, UMockdevIoctlData *argument, Urb &urb)
{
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
        urb.timing.reaped = usbNow();
        {
            std::lock_guard lock(mutex_);
            if (timings_.size() == kTimingsKept)
                timings_.pop_front();
            timings_.push_back(urb.timing);
        }
        complete(client, 0, 0);
    }
    if (clientBuffer)
        g_object_unref(clientBuffer);
    if (clientUrb)
        g_object_unref(clientUrb);
    g_object_unref(slot);
    release(urb);
}

void UsbdevfsHandler::hold(UMockdevIoctlClient *client, UMockdevIoctlData *argument, Nanoseconds until)
{
    g_object_ref(client);
    g_object_ref(argument);
    HeldReap held{client, argument, until};
    {
        std::lock_guard lock(heldMutex_);
        if (!stopping_) {
            held_.push_back(held);
            heldChanged_.notify_one();
            return;
        }
    }
    answerHeld(held);
}

// The handler's own thread: sleeps on the steady clock until the earliest
// held reap is due, then answers every reap that is. At the end, what is
// still held is answered at once.
void UsbdevfsHandler::answerHeldReaps()
{
    std::unique_lock lock(heldMutex_);
    for (;;) {
        if (held_.empty()) {
            if (stopping_)
                return;
            heldChanged_.wait(lock);
            continue;
        }
        const auto earliest =
            std::min_element(held_.begin(), held_.end(),
                             [](const HeldReap &a, const HeldReap &b) { return a.until < b.until; });
        if (!stopping_ && earliest->until > usbNow()) {
            heldChanged_.wait_until(lock, steadyTime(earliest->until));
            continue;
        }
        std::vector<HeldReap> due;
        const Nanoseconds now = usbNow();
        for (auto it = held_.begin(); it != held_.end();)
            if (stopping_ || it->until <= now) {
                due.push_back(*it);
                it = held_.erase(it);
            } else {
                ++it;
            }
        lock.unlock();
        for (HeldReap &held : due)
            answerHeld(held);
        lock.lock();
    }
}

void UsbdevfsHandler::answerHeld(HeldReap &held)
{
    settleInFlight(usbNow());
    if (std::optional<Urb> urb = takeEnded())
        answerReap(held.client, held.argument, *urb);
    else
        answerEmptyReap(held.client);
    g_object_unref(held.argument);
    g_object_unref(held.client);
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
            it->timing.completed = usbNow();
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
