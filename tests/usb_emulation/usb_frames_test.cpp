// USB time as the emulator keeps it: frame boundaries, a frame's share of
// transactions, and the rate at which the chip clocks bit-bang bytes out.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/usb_emulation/bit_bang_clock.h"
#include "tests/usb_emulation/usb_frames.h"

using namespace std::chrono_literals;
using usbemu::Nanoseconds;

TEST(EmulatedUsbFrames, ATransferSubmittedDuringAFrameCompletesAtItsEnd)
{
    struct Case {
        Nanoseconds submitted;
        Nanoseconds boundary;
    };
    const Case cases[] = {{0ns, 1ms}, {1ns, 1ms}, {999'999ns, 1ms}, {1ms, 2ms}, {7'300'000ns, 8ms}};
    for (const Case &c : cases)
        EXPECT_EQ(usbemu::frameBoundaryAfter(c.submitted), c.boundary) << c.submitted.count();
}

TEST(EmulatedUsbFrames, TransfersShareAFrameUpToItsTransactionsAndSpillIntoTheNext)
{
    usbemu::FrameScheduler bus;
    EXPECT_EQ(bus.schedule(300us, 1), 1ms);
    EXPECT_EQ(bus.schedule(400us, 17), 1ms) << "18 of the frame's 19 transactions taken";
    EXPECT_EQ(bus.schedule(500us, 2), 2ms) << "the second packet goes in the next frame";
    EXPECT_EQ(bus.schedule(1'200us, 18), 2ms) << "queued behind the last one, with the frame's 18 left";
    EXPECT_EQ(bus.schedule(5'000us, usbemu::bulkPackets(4096)), 9ms)
        << "64 packets: three full frames and part of a fourth";
    EXPECT_EQ(bus.schedule(20ms, usbemu::bulkPackets(0)), 21ms)
        << "a zero-length packet is a transaction too";
}

TEST(EmulatedUsbFrames, TheBitBangByteRateIsSixteenTimesTheBaudRateTheDivisorGives)
{
    struct Case {
        usbemu::BaudDivisor divisor;
        double baud;
    };
    const Case cases[] = {
        {{0x8003, 0}, 3'000'000 / 3.25},  // what libftdi1 sends for 921600
        {{0x4138, 0}, 9600},              // 312.5
        {{0x0003, 1}, 3'000'000 / 3.375}, // the third eighths bit in wIndex
        {{0xC00A, 0}, 3'000'000 / 10.125},
        {{0x0000, 0}, 3'000'000},
        {{0x0001, 0}, 2'000'000},
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(usbemu::baudRateOf(c.divisor), c.baud, 0.01) << std::hex << c.divisor.value;
        EXPECT_NEAR(usbemu::bitBangByteRate(c.divisor), 16 * c.baud, 0.1) << std::hex << c.divisor.value;
    }
    EXPECT_EQ(usbemu::bitBangByteRate(std::nullopt), 16 * 9600.0) << "an FT232R starts at 9600 Bd";
    EXPECT_EQ(usbemu::bitBangByteTime(1ms, 3, 1'000'000), 1'003us);
}
