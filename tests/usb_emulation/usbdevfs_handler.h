// Answers the usbdevfs ioctls that libusb's Linux backend makes on a device
// node of the testbed, for one emulated chip: capabilities, the kernel
// driver bound to the interface (ftdi_sio, as at plug-in, until a client
// detaches it), claiming and releasing the interface, and URBs submitted,
// reaped and discarded. A URB is carried out when the chip answers: at once,
// or, while the chip does not answer, once it answers again or leaves the
// bus; until then it is in flight and may be discarded, as a client does
// at its timeout. Runs in umockdev's worker thread.
#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <string>

#include "tests/usb_emulation/emulated_ftdi_chip.h"

// umockdev's types, declared here so that this header keeps GLib's headers
// away from Qt's (whose "signals" keyword they cannot stand).
typedef struct _UMockdevIoctlBase UMockdevIoctlBase;
typedef struct _UMockdevIoctlClient UMockdevIoctlClient;
typedef struct _UMockdevIoctlData UMockdevIoctlData;
typedef struct _UMockdevTestbed UMockdevTestbed;

namespace usbemu {

// The kernel driver that binds to an FT232R's interface when it arrives.
inline constexpr const char *kSerialDriver = "ftdi_sio";

class UsbdevfsHandler {
public:
    explicit UsbdevfsHandler(EmulatedFtdiChip &chip);
    ~UsbdevfsHandler();
    UsbdevfsHandler(const UsbdevfsHandler &) = delete;
    UsbdevfsHandler &operator=(const UsbdevfsHandler &) = delete;

    UMockdevIoctlBase *base() const { return base_; }
    // The device has left the bus: this node fails every request from now
    // on, even once the chip is plugged in again at a new node.
    void retire() { retired_ = true; }
    // The kernel driver bound to the interface; empty when none is.
    std::string kernelDriver() const;

    // One ioctl of a client of the node.
    void handle(UMockdevIoctlClient *client);

private:
    // A submitted URB: the handler's copies of the client's URB and buffer
    // (owned references; the buffer is null when the URB has none).
    struct Urb {
        UMockdevIoctlData *urb;
        UMockdevIoctlData *buffer;
    };

    void capabilities(UMockdevIoctlClient *client, UMockdevIoctlData *argument);
    void getDriver(UMockdevIoctlClient *client, UMockdevIoctlData *argument);
    void interfaceIoctl(UMockdevIoctlClient *client, UMockdevIoctlData *argument);
    void claim(UMockdevIoctlClient *client);
    void submit(UMockdevIoctlClient *client, UMockdevIoctlData *argument);
    void reap(UMockdevIoctlClient *client, UMockdevIoctlData *argument);
    void discard(UMockdevIoctlClient *client, UMockdevIoctlData *argument);
    void settleInFlight();
    void carryOut(Urb &urb);
    bool offBus() const { return retired_ || chip_.gone(); }
    static void release(Urb &urb);

    EmulatedFtdiChip &chip_;
    UMockdevIoctlBase *base_;
    std::atomic<bool> retired_ = false;
    mutable std::mutex mutex_;
    std::string driver_ = kSerialDriver;
    std::deque<Urb> inFlight_; // submitted, waiting for the chip to answer
    std::deque<Urb> done_;     // carried out or discarded, waiting to be reaped
};

} // namespace usbemu
