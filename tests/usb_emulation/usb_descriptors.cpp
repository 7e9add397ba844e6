#include "tests/usb_emulation/usb_descriptors.h"

#include <cstdio>

namespace usbemu
{
namespace
{

constexpr uint8_t kDescriptorDevice = 1;
constexpr uint8_t kDescriptorConfiguration = 2;
constexpr uint8_t kDescriptorString = 3;
constexpr uint8_t kDescriptorInterface = 4;
constexpr uint8_t kDescriptorEndpoint = 5;
constexpr uint8_t kBulk = 2;
constexpr uint8_t kMaxPacket = 64;
constexpr uint16_t kUsbEnglish = 0x0409;

uint8_t low(uint16_t value)
{
    return static_cast<uint8_t>(value & 0xFF);
}
uint8_t high(uint16_t value)
{
    return static_cast<uint8_t>(value >> 8);
}

} // namespace

std::vector<uint8_t> deviceDescriptor()
{
    return {
        18,
        kDescriptorDevice,
        0x00,
        0x02, // USB 2.0
        0x00,
        0x00,
        0x00, // class in the interface
        8,    // control endpoint packet size
        low(kFtdiVendorId),
        high(kFtdiVendorId),
        low(kFt232rProductId),
        high(kFt232rProductId),
        0x00,
        0x06, // device release 6.00: an FT232R
        kStringManufacturer,
        kStringProduct,
        kStringSerial,
        1, // configurations
    };
}

std::vector<uint8_t> configurationDescriptor()
{
    return {
        9,
        kDescriptorConfiguration,
        32,
        0,    // total length
        1,    // interfaces
        1,    // configuration value
        0,    // no string
        0xA0, // bus powered, remote wake-up
        45,   // 90 mA
        9,
        kDescriptorInterface,
        0,
        0,
        2,
        0xFF,
        0xFF,
        0xFF,
        kStringProduct,
        7,
        kDescriptorEndpoint,
        kBulkInEndpoint,
        kBulk,
        kMaxPacket,
        0,
        0,
        7,
        kDescriptorEndpoint,
        kBulkOutEndpoint,
        kBulk,
        kMaxPacket,
        0,
        0,
    };
}

std::vector<uint8_t> stringDescriptor(uint8_t index, const ChipStrings &strings)
{
    if (index == 0)
        return {4, kDescriptorString, low(kUsbEnglish), high(kUsbEnglish)};
    const std::string &text = index == kStringManufacturer ? strings.manufacturer
                              : index == kStringProduct    ? strings.description
                                                           : strings.serialNumber;
    std::vector<uint8_t> descriptor{static_cast<uint8_t>(2 + 2 * text.size()), kDescriptorString};
    for (char c : text) {
        descriptor.push_back(static_cast<uint8_t>(c));
        descriptor.push_back(0);
    }
    return descriptor;
}

std::string sysfsDescriptorsHex()
{
    std::vector<uint8_t> bytes = deviceDescriptor();
    const std::vector<uint8_t> configuration = configurationDescriptor();
    bytes.insert(bytes.end(), configuration.begin(), configuration.end());
    std::string hex;
    char digits[3];
    for (uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", byte);
        hex += digits;
    }
    return hex;
}

} // namespace usbemu
