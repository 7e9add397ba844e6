/*
 * Turns register words, DAC words and ADC channels into lists of port steps. Each builder feeds a
 * FrameWriter, which changes lines in a running pin state and records that state as a step
 * whenever output is called. Lines a frame does not name keep their starting level, and the final
 * pin state travels with the frame so that the next one can start from it.
 */
#include "src/link/frames.h"

namespace usblink
{
namespace
{

constexpr double kSelectWait = 0.01;
constexpr double kConversionWait = 0.02;
constexpr unsigned kDacSetUpWords[] = {0x8004, 0x900F};

// Composes a frame state by state from a starting pin state.
class FrameWriter
{
  public:
    explicit FrameWriter(int pinState) { frame_.pinState = pinState; }

    void line(int mask, bool high) { frame_.pinState = withLine(frame_.pinState, mask, high); }
    // A line in both masks ends low, because the low mask is applied last.
    void lines(int highMask, int lowMask) { frame_.pinState = (frame_.pinState | highMask) & ~lowMask; }
    void output(bool flush)
    {
        // Only the low eight bits go to the port; the running state keeps its higher bits.
        frame_.steps.push_back({FrameStep::Output, static_cast<uint8_t>(frame_.pinState & 0xFF), flush});
    }
    void readPins() { frame_.steps.push_back({FrameStep::ReadPins}); }
    void wait(double seconds) { frame_.steps.push_back({FrameStep::Wait, 0, false, seconds}); }
    // One line set, then written on its own.
    void load(int mask, bool high)
    {
        line(mask, high);
        output(true);
    }
    Frame take() { return std::move(frame_); }

  private:
    Frame frame_;
};

void writeDacFrame(FrameWriter &out, int chip, unsigned word)
{
    const int select = chip == 0 ? board::DAC0_CS : board::DAC1_CS;
    // The three lines change together in one step.
    auto state = [&out, select](bool selectHigh, bool sclkHigh, bool sdaHigh, bool flush) {
        out.line(select, selectHigh);
        out.line(board::SCLK, sclkHigh);
        out.line(board::SDA, sdaHigh);
        out.output(flush);
    };
    // A frame is 36 steps: 2 for this opening pulse, 30 for bits 15 to 1, and 4 for bit 0 and the
    // extra pulse. Only the last one flushes.
    state(true, true, false, false);
    state(true, false, false, false);
    for (int bit = 15; bit >= 1; --bit) {
        const bool data = (word >> bit) & 1;
        state(false, true, data, false);
        state(false, false, data, false);
    }
    const bool last = word & 1;
    state(true, true, last, false);
    state(true, false, last, false);
    state(true, true, false, false);
    state(true, false, false, true);
}

void adcClock(FrameWriter &out, bool high, bool flush)
{
    out.line(board::SCLK, high);
    out.output(flush);
}

} // namespace

Frame registerLoad(int pinState, unsigned word)
{
    FrameWriter out(pinState);
    out.lines(board::SEN | board::SCLK, 0);
    out.output(true);
    out.line(board::SEN, false);
    out.output(true);
    for (int bit = 0; bit < 32; ++bit) {
        out.line(board::SCLK, false);
        // SDA changes while the clock is low, so it is steady at the rising edge. For word 1 the
        // first bit puts SDA low and the other 31 put it high.
        out.line(board::SDA, !((word >> bit) & 1));
        out.output(true);
        out.line(board::SCLK, true);
        out.output(true);
    }
    // SEN rises while the clock is low, so the final rising edge comes with SEN high and shifts in
    // no 33rd bit.
    out.load(board::SCLK, false);
    out.load(board::SEN, true);
    out.load(board::SCLK, true);
    return out.take();
}

Frame dacFrame(int pinState, int chip, unsigned word)
{
    FrameWriter out(pinState);
    writeDacFrame(out, chip, word);
    return out.take();
}

Frame dacSetUp(int pinState)
{
    FrameWriter out(pinState);
    // One writer serves all four frames, so each starts from the pin state the one before left.
    for (int chip = 0; chip < 2; ++chip)
        for (unsigned word : kDacSetUpWords)
            writeDacFrame(out, chip, word);
    return out.take();
}

unsigned dacChannelWord(int channel, int code)
{
    // Clamping comes before the channel is added, or a code of 4096 would spill into the channel
    // bits. Channel 10 with code 5000 gives 4095 + 2 * 4096 = 12287, for channel 2 of chip 1.
    if (code > 4095)
        code = 4095;
    if (code < 0)
        code = 0;
    return static_cast<unsigned>(code + (channel % 8) * 4096);
}

int dacChipOf(int channel)
{
    return channel > 7 ? 1 : 0;
}

uint8_t adcControlByte(int channel)
{
    switch (channel) {
    case 1:
        return 0xCE;
    case 2:
        return 0x9E;
    case 3:
        return 0xDE;
    default:
        return 0x8E;
    }
}

Frame adcConversion(int pinState, int channel)
{
    FrameWriter out(pinState);
    out.lines(board::SDA | board::SCLK | board::ADC_CS, 0);
    out.output(false);
    out.lines(0, board::SDA | board::SCLK);
    out.output(false);
    out.line(board::ADC_CS, false);
    // Flushed so that the select is written before the wait begins; the last control clock is
    // flushed before its wait for the same reason.
    out.output(true);
    out.wait(kSelectWait);

    const uint8_t control = adcControlByte(channel);
    for (int bit = 7; bit >= 0; --bit) {
        out.line(board::SCLK, false);
        out.line(board::SDA, (control >> bit) & 1);
        out.output(false);
        adcClock(out, true, false);
    }
    adcClock(out, false, true);
    out.wait(kConversionWait);

    adcClock(out, true, false);
    adcClock(out, false, false);
    adcClock(out, true, false);
    adcClock(out, false, true);

    // Each level of the clock pulse is put out twice. The last low state flushes, so the pulse is
    // written before the next read samples the line.
    for (int i = 0; i < kAdcResultBits; ++i) {
        out.readPins();
        adcClock(out, true, false);
        adcClock(out, true, false);
        adcClock(out, false, false);
        adcClock(out, false, true);
    }
    out.lines(board::SDA | board::SCLK | board::ADC_CS, 0);
    out.output(true);
    return out.take();
}

int adcCount(const uint8_t *pins)
{
    int result = 0;
    // Reads of 1, 0, 1 and then eleven zeros give 8192 + 2048 = 10240, which is 2.56 V at
    // kAdcVoltsPerCount.
    for (int i = 0; i < kAdcResultBits; ++i)
        result = result * 2 + ((pins[i] & board::ADC_DOUT) ? 1 : 0);
    return result;
}

} // namespace usblink
