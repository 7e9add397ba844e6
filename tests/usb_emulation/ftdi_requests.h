// The FTDI vendor requests an FT232R answers on its control endpoint, and
// the standard requests the emulation answers besides.
#pragma once

#include <cstdint>

namespace usbemu
{

constexpr uint8_t kRequestTypeDirectionIn = 0x80; // also the direction bit of an endpoint address
constexpr uint8_t kRequestTypeMask = 0x60;
constexpr uint8_t kRequestTypeVendor = 0x40;

// Standard requests.
enum StandardRequest : uint8_t {
    kGetStatus = 0x00,
    kGetDescriptor = 0x06,
    kGetConfiguration = 0x08,
    kSetConfiguration = 0x09,
    kSetInterface = 0x0B,
};

// FTDI vendor requests.
enum FtdiRequest : uint8_t {
    kFtdiReset = 0x00,        // wValue 0: reset, 1: purge the receive buffer, 2: purge the transmit buffer
    kFtdiModemControl = 0x01, // DTR and RTS
    kFtdiSetFlowControl = 0x02,
    kFtdiSetBaudRate = 0x03,     // divisor in wValue (and wIndex)
    kFtdiSetData = 0x04,         // bits, parity, stop bits, break
    kFtdiPollModemStatus = 0x05, // two status bytes in
    kFtdiSetEventChar = 0x06,
    kFtdiSetErrorChar = 0x07,
    kFtdiSetLatencyTimer = 0x09,
    kFtdiGetLatencyTimer = 0x0A, // one byte in
    kFtdiSetBitMode = 0x0B,      // wValue: mode << 8 | direction mask
    kFtdiReadPins = 0x0C,        // one byte in: the level of every line
    kFtdiReadEeprom = 0x90,      // one 16-bit word in
};

// The two modem-status bytes an FT232R puts before its data: CTS low, DSR
// low, no errors, transmitter empty.
constexpr uint8_t kModemStatus[2] = {0x01, 0x60};

} // namespace usbemu
