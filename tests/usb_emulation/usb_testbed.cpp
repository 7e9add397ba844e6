#include "tests/usb_emulation/usb_testbed.h"

#include <umockdev.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace usbemu
{
namespace
{

constexpr int kBusNumber = 1;

std::string format(const char *pattern, int a, int b)
{
    char text[128];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// The device as umockdev's record format describes it: sysfs path, device
// node, udev properties, sysfs attributes (each ending in a newline as the
// kernel writes them) and the binary descriptors.
std::string deviceRecord(const std::string &sysPath, int deviceNumber, const ChipStrings &strings)
{
    const std::string node = format("bus/usb/%03d/%03d", kBusNumber, deviceNumber);
    std::string record;
    record += "P: " + sysPath + "\n";
    record += "N: " + node + "\n";
    record += "E: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: DRIVER=usb\n";
    record += "E: DEVNAME=/dev/" + node + "\n";
    record += format("E: BUSNUM=%03d\nE: DEVNUM=%03d\n", kBusNumber, deviceNumber);
    record += "E: PRODUCT=403/6001/600\n";
    record += format("A: busnum=%d\\n\nA: devnum=%d\\n\n", kBusNumber, deviceNumber);
    record += "A: speed=12\\n\nA: bConfigurationValue=1\\n\nA: bNumConfigurations=1\\n\n";
    record += "A: idVendor=0403\\n\nA: idProduct=6001\\n\nA: bcdDevice=0600\\n\n";
    record += "A: manufacturer=" + strings.manufacturer + "\\n\n";
    record += "A: product=" + strings.description + "\\n\n";
    record += "A: serial=" + strings.serialNumber + "\\n\n";
    record += "H: descriptors=" + sysfsDescriptorsHex() + "\n";
    return record;
}

} // namespace

UsbTestbed::UsbTestbed() : testbed_(umockdev_testbed_new()) {}

UsbTestbed::~UsbTestbed()
{
    for (auto &[chip, slot] : plugged_) {
        chip->setGone(true);
        umockdev_testbed_remove_device(testbed_, slot.sysPath.c_str());
    }
    g_object_unref(testbed_);
}

bool UsbTestbed::preloadActive()
{
    const char *preload = std::getenv("LD_PRELOAD");
    return preload && std::string(preload).find("umockdev-preload") != std::string::npos;
}

// As the kernel numbers the devices of a bus: the next number after the
// last one given that no device holds, from 2 to 127 and round again (1 is
// the root hub's).
int UsbTestbed::takeDeviceNumber()
{
    for (int tried = 0; tried < kLastDeviceNumber; ++tried) {
        const int number = nextDeviceNumber_;
        nextDeviceNumber_ = number >= kLastDeviceNumber ? kFirstDeviceNumber : number + 1;
        bool held = false;
        for (const auto &[chip, slot] : plugged_)
            held = held || slot.deviceNumber == number;
        if (!held)
            return number;
    }
    throw std::runtime_error("cannot plug the emulated chip in: every device number of the bus is taken");
}

void UsbTestbed::plug(EmulatedFtdiChip &chip)
{
    const int deviceNumber = takeDeviceNumber();
    Slot slot;
    slot.deviceNumber = deviceNumber;
    slot.sysPath = format("/devices/pci0000:00/0000:00:14.0/usb%d/%d-", kBusNumber, kBusNumber) +
                   std::to_string(deviceNumber);
    slot.deviceNode = "/dev/" + format("bus/usb/%03d/%03d", kBusNumber, deviceNumber);
    slot.handler = std::make_unique<UsbdevfsHandler>(chip);
    GError *error = nullptr;
    // A number used before: its node still has the handler of the device that left.
    if (attachedNodes_.count(slot.deviceNode) != 0)
        umockdev_testbed_detach_ioctl(testbed_, slot.deviceNode.c_str(), nullptr);
    // The handler goes on the node before the device exists, so that no
    // client can open it unanswered.
    if (!umockdev_testbed_attach_ioctl(testbed_, slot.deviceNode.c_str(), slot.handler->base(), &error) ||
        !umockdev_testbed_add_from_string(
            testbed_, deviceRecord(slot.sysPath, deviceNumber, chip.strings()).c_str(), &error)) {
        const std::string message = error ? error->message : "unknown error";
        g_clear_error(&error);
        throw std::runtime_error("cannot plug the emulated chip in: " + message);
    }
    attachedNodes_.insert(slot.deviceNode);
    slot.sysPath = "/sys" + slot.sysPath;
    chip.setGone(false);
    plugged_[&chip] = std::move(slot);
}

void UsbTestbed::unplug(EmulatedFtdiChip &chip)
{
    auto it = plugged_.find(&chip);
    if (it == plugged_.end())
        return;
    Slot &slot = it->second;
    umockdev_testbed_uevent(testbed_, slot.sysPath.c_str(), "remove");
    umockdev_testbed_remove_device(testbed_, slot.sysPath.c_str());
    chip.setGone(true);
    slot.handler->retire();
    retired_.push_back(std::move(slot.handler));
    plugged_.erase(it);
}

bool UsbTestbed::plugged(const EmulatedFtdiChip &chip) const
{
    return plugged_.find(&chip) != plugged_.end();
}

int UsbTestbed::deviceNumber(const EmulatedFtdiChip &chip) const
{
    const auto it = plugged_.find(&chip);
    return it == plugged_.end() ? 0 : it->second.deviceNumber;
}

std::string UsbTestbed::kernelDriver(const EmulatedFtdiChip &chip) const
{
    const auto it = plugged_.find(&chip);
    return it == plugged_.end() ? std::string() : it->second.handler->kernelDriver();
}

std::vector<UrbTiming> UsbTestbed::urbTimings(const EmulatedFtdiChip &chip) const
{
    const auto it = plugged_.find(&chip);
    return it == plugged_.end() ? std::vector<UrbTiming>() : it->second.handler->urbTimings();
}

} // namespace usbemu
