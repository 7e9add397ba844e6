// Answers the usbdevfs ioctls that libusb's Linux backend makes on a device
// node of the testbed, for one emulated chip: capabilities, the kernel
// driver, claiming and releasing the interface, and URBs submitted, reaped
// and discarded. Every URB is carried out when it is submitted and waits to
// be reaped. Runs in umockdev's worker thread.
#pragma once

#include <atomic>
#include <deque>
#include <mutex>

#include "tests/usb_emulation/emulated_ftdi_chip.h"

// umockdev's types, declared here so that this header keeps GLib's headers
// away from Qt's (whose "signals" keyword they cannot stand).
typedef struct _UMockdevIoctlBase UMockdevIoctlBase;
typedef struct _UMockdevIoctlClient UMockdevIoctlClient;
typedef struct _UMockdevIoctlData UMockdevIoctlData;
typedef struct _UMockdevTestbed UMockdevTestbed;

namespace usbemu {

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

    // One ioctl of a client of the node.
    void handle(UMockdevIoctlClient *client);

private:
    void capabilities(UMockdevIoctlClient *client, UMockdevIoctlData *argument);
    void submit(UMockdevIoctlClient *client, UMockdevIoctlData *argument);
    void reap(UMockdevIoctlClient *client, UMockdevIoctlData *argument);
    void discard(UMockdevIoctlClient *client);
    bool offBus() const { return retired_ || chip_.gone(); }

    EmulatedFtdiChip &chip_;
    UMockdevIoctlBase *base_;
    std::atomic<bool> retired_ = false;
    std::mutex mutex_;
    std::deque<UMockdevIoctlData *> done_; // carried-out URBs waiting to be reaped (owned references)
};

} // namespace usbemu
