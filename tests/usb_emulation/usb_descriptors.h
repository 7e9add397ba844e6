// The USB descriptors of an FTDI FT232R (vendor 0403, product 6001): one
// configuration with one vendor-specific interface and two bulk endpoints of
// 64 bytes, and string descriptors for the manufacturer, the description and
// the serial number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace usbemu
{

constexpr uint16_t kFtdiVendorId = 0x0403;
constexpr uint16_t kFt232rProductId = 0x6001;
constexpr uint8_t kBulkInEndpoint = 0x81;  // data and modem status to the host
constexpr uint8_t kBulkOutEndpoint = 0x02; // pin states from the host
constexpr uint8_t kStringManufacturer = 1;
constexpr uint8_t kStringProduct = 2;
constexpr uint8_t kStringSerial = 3;

// The texts a chip reports in its string descriptors.
struct ChipStrings {
    std::string manufacturer = "FTDI";
    std::string description;
    std::string serialNumber;
};

std::vector<uint8_t> deviceDescriptor();
std::vector<uint8_t> configurationDescriptor(); // with its interface and endpoints
// Index 0 is the list of languages (US English only); 1-3 the texts, UTF-16LE.
std::vector<uint8_t> stringDescriptor(uint8_t index, const ChipStrings &strings);

// Device and configuration descriptors back to back, in hexadecimal, as
// sysfs's "descriptors" attribute holds them.
std::string sysfsDescriptorsHex();

} // namespace usbemu
