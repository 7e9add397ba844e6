// A umockdev testbed with emulated FTDI chips on USB bus 1: each plugged
// chip appears in the mocked sysfs with its descriptors and a device node
// whose usbdevfs ioctls it answers; unplugging sends the "remove" event,
// takes the device away and fails every further request on the node.
//
// The process must run under umockdev-wrapper, so that libusb in it (and in
// its children) sees the testbed instead of the real system.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/usb_emulation/emulated_ftdi_chip.h"
#include "tests/usb_emulation/usbdevfs_handler.h"

namespace usbemu
{

class UsbTestbed
{
  public:
    UsbTestbed();
    ~UsbTestbed();
    UsbTestbed(const UsbTestbed &) = delete;
    UsbTestbed &operator=(const UsbTestbed &) = delete;

    // True when umockdev's preload library is active in this process.
    static bool preloadActive();

    // Plugs the chip in at the next free device number (as a real bus numbers
    // a device anew each time it arrives, from 2 to 127 and round again). The
    // chip must outlive its slot.
    void plug(EmulatedFtdiChip &chip);
    // The "remove" event, the device taken out of sysfs, the chip off the bus.
    void unplug(EmulatedFtdiChip &chip);

    bool plugged(const EmulatedFtdiChip &chip) const;
    // The chip's device number on the bus; 0 when it is not plugged in.
    int deviceNumber(const EmulatedFtdiChip &chip) const;
    // The kernel driver bound to the chip's interface; empty when none is or
    // the chip is not plugged in.
    std::string kernelDriver(const EmulatedFtdiChip &chip) const;
    // The times of the most recent URBs reaped at the chip's node, oldest
    // first; none when the chip is not plugged in.
    std::vector<UrbTiming> urbTimings(const EmulatedFtdiChip &chip) const;

  private:
    static constexpr int kFirstDeviceNumber = 2;
    static constexpr int kLastDeviceNumber = 127;
    int takeDeviceNumber();

    struct Slot {
        int deviceNumber;
        std::string sysPath;
        std::string deviceNode;
        std::unique_ptr<UsbdevfsHandler> handler;
    };

    UMockdevTestbed *testbed_;
    std::map<EmulatedFtdiChip *, Slot, std::less<>> plugged_; // std::less<>: found by a const chip too
    std::vector<std::unique_ptr<UsbdevfsHandler>> retired_;   // nodes a client may still hold open
    std::set<std::string> attachedNodes_;                     // device nodes an ioctl handler was attached to
    int nextDeviceNumber_ = kFirstDeviceNumber;
};

} // namespace usbemu
