// A chip keeping USB time, through libftdi1 and libusb: each transfer
// completes at the first frame boundary after its submission and is not
// reaped before then, so back-to-back one-byte writes take a frame each; a
// pin read sees the byte being clocked out at its completion time. Checked
// on the emulator's record of each URB's times, not on how long the test
// took. The program's ADC conversion, with its waits between the transfers,
// reads the input on such a chip.
#include "tests/usb_emulation/usb_emulation_fixture.h"

#include <ftdi.h>

#include <numeric>
#include <vector>

#include <cmath>

#include "tests/support/settled_link.h"
#include "tests/usb_emulation/bit_bang_clock.h"
#include "tests/usb_emulation/usb_frames.h"

namespace
{

using usbemu::UrbKind;
using usbemu::UrbTiming;

constexpr uint8_t kAllOutputs = 0xFF;

struct FtdiFree {
    void operator()(ftdi_context *ctx) const { ftdi_free(ctx); }
};
using Ftdi = std::unique_ptr<ftdi_context, FtdiFree>;

// The last `count` URBs of that kind, oldest first.
std::vector<UrbTiming> lastOfKind(const std::vector<UrbTiming> &timings, UrbKind kind, size_t count)
{
    std::vector<UrbTiming> found;
    for (auto it = timings.rbegin(); it != timings.rend() && found.size() < count; ++it)
        if (it->kind == kind)
            found.insert(found.begin(), *it);
    return found;
}

// Completed at the first frame boundary after its submission, reaped no sooner.
void expectCompletedAtTheNextFrame(const UrbTiming &urb)
{
    EXPECT_EQ(urb.completed, usbemu::frameBoundaryAfter(urb.submitted));
    EXPECT_EQ(usbemu::frameOf(urb.completed) - usbemu::frameOf(urb.submitted), 1);
    EXPECT_GE(urb.reaped, urb.completed);
}

} // namespace

class EmulatedUsbTiming : public EmulatedUsbTest
{
  protected:
    void SetUp() override
    {
        EmulatedUsbTest::SetUp();
        chip = &plugIn("VORX_4270-EV");
        chip->keepUsbTime(true);
        ftdi.reset(ftdi_new());
        ASSERT_EQ(ftdi_usb_open_desc(ftdi.get(), 0x0403, 0x6001, "VORX_4270-EV", nullptr), 0);
        ASSERT_EQ(ftdi_set_bitmode(ftdi.get(), kAllOutputs, BITMODE_BITBANG), 0);
    }

    std::vector<UrbTiming> timings() const { return testbed->urbTimings(*chip); }

    usbemu::EmulatedFtdiChip *chip = nullptr;
    Ftdi ftdi;
};

TEST_F(EmulatedUsbTiming, AWriteOfUpToAPacketTakesOneFrame)
{
    for (const int length : {1, 36, 64}) {
        SCOPED_TRACE(length);
        const std::vector<uint8_t> bytes(length, 0x5A);
        ASSERT_EQ(ftdi_write_data(ftdi.get(), bytes.data(), length), length);
        const std::vector<UrbTiming> writes = lastOfKind(timings(), UrbKind::BulkOut, 1);
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].length, static_cast<uint32_t>(length));
        expectCompletedAtTheNextFrame(writes[0]);
    }
}

TEST_F(EmulatedUsbTiming, BackToBackOneByteWritesTakeAFrameEach)
{
    constexpr int kWrites = 20;
    for (int i = 0; i < kWrites; ++i) {
        const uint8_t byte = static_cast<uint8_t>(i);
        ASSERT_EQ(ftdi_write_data(ftdi.get(), &byte, 1), 1);
    }
    const std::vector<UrbTiming> writes = lastOfKind(timings(), UrbKind::BulkOut, kWrites);
    ASSERT_EQ(writes.size(), static_cast<size_t>(kWrites));
    for (size_t i = 0; i < writes.size(); ++i) {
        SCOPED_TRACE(i);
        expectCompletedAtTheNextFrame(writes[i]);
        if (i > 0) {
            EXPECT_GT(usbemu::frameOf(writes[i].completed), usbemu::frameOf(writes[i - 1].completed));
        }
    }
    EXPECT_GE(usbemu::frameOf(writes.back().completed) - usbemu::frameOf(writes.front().submitted), kWrites);
}

TEST_F(EmulatedUsbTiming, APinReadCompletesAtAFrameBoundary)
{
    uint8_t pins = 0;
    ASSERT_EQ(ftdi_read_pins(ftdi.get(), &pins), 0);
    const std::vector<UrbTiming> reads = lastOfKind(timings(), UrbKind::Control, 1);
    ASSERT_EQ(reads.size(), 1u);
    expectCompletedAtTheNextFrame(reads[0]);
}

// At 200 Bd (libftdi1 multiplies the 50 it is asked for by 4 in bit-bang
// mode) the chip clocks 3200 bytes a second: a write of 1024 bytes, one
// frame on the bus, takes 320 ms to reach the lines, and each pin read on the
// way sees the byte of its own time.
TEST_F(EmulatedUsbTiming, APinReadSeesTheByteBeingClockedOutAtItsCompletion)
{
    ASSERT_EQ(ftdi_set_baudrate(ftdi.get(), 50), 0);
    ASSERT_EQ(chip->baudDivisor(), (usbemu::BaudDivisor{15000, 0}));
    const double byteRate = usbemu::bitBangByteRate(chip->baudDivisor());
    std::vector<uint8_t> bytes(1024);
    std::iota(bytes.begin(), bytes.end(), 0);
    ASSERT_EQ(ftdi_write_data(ftdi.get(), bytes.data(), 1024), 1024);
    const UrbTiming write = lastOfKind(timings(), UrbKind::BulkOut, 1).at(0);
    expectCompletedAtTheNextFrame(write);

    // The index of the byte on the lines at `time`.
    const auto byteAt = [&](usbemu::Nanoseconds time) {
        size_t index = 0;
        while (index + 1 < bytes.size() &&
               usbemu::bitBangByteTime(write.completed, index + 1, byteRate) <= time)
            ++index;
        return index;
    };
    std::vector<size_t> seen;
    while (seen.empty() || seen.back() + 1 < bytes.size()) {
        uint8_t pins = 0;
        ASSERT_EQ(ftdi_read_pins(ftdi.get(), &pins), 0);
        const UrbTiming read = lastOfKind(timings(), UrbKind::Control, 1).at(0);
        seen.push_back(byteAt(read.completed));
        ASSERT_EQ(pins, bytes[seen.back()]) << "read " << seen.size();
    }
    EXPECT_LT(seen.front(), bytes.size() - 1) << "the first read comes while the bytes are clocked out";
    EXPECT_GE(seen.size(), 2u);
}

class EmulatedUsbTimingProgram : public EmulatedUsbTest
{
};

// The program waits between the control byte and the result, which the ADC
// times by the bus clock: each byte must reach the board as it is clocked
// out, not at the next transfer after the wait.
TEST_F(EmulatedUsbTimingProgram, AConversionReadsTheInput)
{
    usbemu::EmulatedFtdiChip &chip = plugIn("VORX_4270-EV");
    chip.keepUsbTime(true);
    ASSERT_EQ(init_usb(), 1);
    const double inputs[] = {1.25, 2.5, 0.362};
    for (int channel = 1; channel <= 3; ++channel) {
        const double volts = inputs[channel - 1];
        chip.setAdcInput(channel, volts);
        int raw = -1;
        double value = 0;
        readAdcNow(channel, &raw, &value);
        EXPECT_EQ(raw, std::lround(volts / 0.00025)) << "channel " << channel;
    }
    chip.withBoard([](vboard::BoardModel &board) {
        EXPECT_EQ(board.counters().adcConversions, 3u);
        EXPECT_EQ(board.counters().malformedFrames, 0u);
    });
}
