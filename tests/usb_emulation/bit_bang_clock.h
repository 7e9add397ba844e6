// The rate at which an FT232R in asynchronous bit-bang mode clocks the bytes
// it received out to its lines, from the baud-rate divisor it was given.
//
// The divisor (FT232R datasheet, "Baud Rates"): baud = 3 MHz / (n + x), n in
// bits 0-13 of wValue, the eighths x coded in bits 14-15 of wValue and bit 0
// of wIndex; n = 0 gives 3 MBd and n = 1 (x = 0) gives 2 MBd.
//
// In bit-bang mode the chip clocks one byte out per tick of a clock 16 times
// the baud rate (FTDI application note AN232R-01, "Bit Bang Modes for the
// FT232R and FT245R"; libftdi1's examples/baud_test.c sets a sixteenth of
// the byte rate it wants for the same reason). libftdi1's ftdi_set_baudrate
// multiplies the rate it is asked for by 4 once bit-bang mode is on, a
// convention of its own that leaves the chip's factor as it is.
#pragma once

#include <cstdint>
#include <optional>

#include "tests/usb_emulation/usb_frames.h"

namespace usbemu
{

// The baud-rate request as the chip received it: the divisor in wValue
// (integer part in bits 0-13, eighths code in bits 14-15) and wIndex.
struct BaudDivisor {
    uint16_t value = 0;
    uint16_t index = 0;
    bool operator==(const BaudDivisor &) const = default;
};

// Byte clocks per baud in bit-bang mode.
constexpr int kBitBangClocksPerBaud = 16;
// The rate an FT232R starts with.
constexpr double kPowerOnBaudRate = 9600;

double baudRateOf(const BaudDivisor &divisor);
// Bytes clocked out per second; at the power-on rate when no divisor was given.
double bitBangByteRate(const std::optional<BaudDivisor> &divisor);
// The time byte `index` (from 0) of a run clocked out from `start` goes on the lines.
Nanoseconds bitBangByteTime(Nanoseconds start, uint64_t index, double byteRate);

} // namespace usbemu
