#include "tests/usb_emulation/bit_bang_clock.h"

#include <chrono>

namespace usbemu
{
namespace
{

constexpr double kBaudClock = 3'000'000;
constexpr double kTwoMegabaud = 2'000'000;
constexpr uint16_t kIntegerMask = 0x3FFF;
constexpr int kEighthsShift = 14;
// The eighths each sub-integer code stands for (codes 0-7).
constexpr int kEighthsOfCode[8] = {0, 4, 2, 1, 3, 5, 6, 7};

} // namespace

double baudRateOf(const BaudDivisor &divisor)
{
    const int integer = divisor.value & kIntegerMask;
    const int code = (divisor.value >> kEighthsShift) | ((divisor.index & 1) << 2);
    const double eighths = kEighthsOfCode[code];
    if (integer == 0)
        return kBaudClock;
    if (integer == 1 && eighths == 0)
        return kTwoMegabaud;
    return kBaudClock / (integer + eighths / 8);
}

double bitBangByteRate(const std::optional<BaudDivisor> &divisor)
{
    return (divisor ? baudRateOf(*divisor) : kPowerOnBaudRate) * kBitBangClocksPerBaud;
}

Nanoseconds bitBangByteTime(Nanoseconds start, uint64_t index, double byteRate)
{
    return start + std::chrono::duration_cast<Nanoseconds>(std::chrono::duration<double>(index / byteRate));
}

} // namespace usbemu
