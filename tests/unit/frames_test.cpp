// The frame composer, without a link: each frame's steps, read back as a
// chip on the bus would read them.
#include <gtest/gtest.h>

#include <vector>

#include "src/link/frames.h"
#include "src/lowlevel.h"

namespace
{

using usblink::Frame;
using usblink::FrameStep;

// Waits and pin reads are dropped, so the decoders below see only the successive pin states, in
// order.
std::vector<uint8_t> outputs(const Frame &frame)
{
    std::vector<uint8_t> pins;
    for (const FrameStep &step : frame.steps)
        if (step.kind == FrameStep::Output)
            pins.push_back(step.pins);
    return pins;
}

// With flushOnly set, only steps that also flush are counted, which gives the number of separate
// writes the outputs go out in.
int count(const Frame &frame, FrameStep::Kind kind, bool flushOnly = false)
{
    int n = 0;
    for (const FrameStep &step : frame.steps)
        n += step.kind == kind && (!flushOnly || step.flush);
    return n;
}

// The word the register latches: SDA (inverted) taken at each rising clock edge while SEN is low.
unsigned registerWordSeen(const std::vector<uint8_t> &pins, int start)
{
    // The first bit clocked in lands in bit 0, and a low SDA reads as 1. For 0x80000001, SDA must
    // be low at the first and the thirty-second rising edge and high at those between. The start
    // state serves as the previous level, so an edge made by the very first output is seen.
    unsigned word = 0;
    int bit = 0;
    int previous = start;
    for (uint8_t now : pins) {
        const bool rising = !(previous & PIN_SCLK) && (now & PIN_SCLK);
        // The limit of 32 keeps the shift within the word; further edges are ignored.
        if (rising && !(now & PIN_SEN) && bit < 32)
            word |= static_cast<unsigned>(!(now & PIN_SDA)) << bit++;
        previous = now;
    }
    return word;
}

// The word a DAC takes: SDA at each falling clock edge while its select is low, and at the one
// falling edge after the select has risen again (bit 0).
unsigned dacWordSeen(const std::vector<uint8_t> &pins, int select, int start)
{
    unsigned word = 0;
    int previous = start;
    // The phase moves forward only, so edges after Done change nothing and a second frame in the
    // same pins would not be decoded.
    enum { Idle, Selected, LastBit, Done } phase = Idle;
    for (uint8_t now : pins) {
        const bool falling = (previous & PIN_SCLK) && !(now & PIN_SCLK);
        // The select is examined before the edge. A state that raises the select and drops the
        // clock together therefore already counts as LastBit, and its SDA is taken as the final
        // bit.
        if (phase == Idle && !(now & select))
            phase = Selected;
        if (phase == Selected && (now & select))
            phase = LastBit;
        if (falling && (phase == Selected || phase == LastBit)) {
            // Bits arrive most significant first, the reverse of the register's order.
            word = (word << 1) | ((now & PIN_SDA) ? 1u : 0u);
            if (phase == LastBit)
                phase = Done;
        }
        previous = now;
    }
    return word & 0xFFFF;
}

TEST(FrameComposer, ARegisterLoadIsSixtyNineWritesOfOneStateThatShiftTheWordOut)
{
    // 0x012F7239 reads differently when its bits are reversed, so it catches a wrong shift order,
    // which the other three words cannot.
    for (unsigned word : {0u, 0xFFFFFFFFu, 0x012F7239u, 0x80000001u}) {
        const Frame frame = usblink::registerLoad(kPinStateAtStart, word);
        SCOPED_TRACE(word);
        EXPECT_EQ(frame.steps.size(), 69u);
        // As many flushed outputs as steps means that every state is a write of its own and the
        // frame holds no wait or read.
        EXPECT_EQ(count(frame, FrameStep::Output, true), 69);
        EXPECT_EQ(registerWordSeen(outputs(frame), kPinStateAtStart), word);
        EXPECT_TRUE(frame.pinState & PIN_SEN) << "the register is left disabled";
        EXPECT_TRUE(frame.pinState & PIN_SCLK);
    }
}

TEST(FrameComposer, ADacFrameIsOneWriteOfThirtySixStatesThatTheChipSelectedTakes)
{
    const struct {
        int chip;
        int select;
        unsigned word;
    } cases[] = {{0, PIN_DAC0_CS, 0x8004},
                 {1, PIN_DAC1_CS, 0x900F},
                 {0, PIN_DAC0_CS, 0x7FFF},
                 {1, PIN_DAC1_CS, 0x0001}};
    for (const auto &c : cases) {
        const Frame frame = usblink::dacFrame(kPinStateAtStart, c.chip, c.word);
        SCOPED_TRACE(c.word);
        ASSERT_EQ(frame.steps.size(), 36u);
        // The single flush sits on the last step, so all 36 states leave together.
        EXPECT_EQ(count(frame, FrameStep::Output, true), 1);
        EXPECT_TRUE(frame.steps.back().flush);
        EXPECT_EQ(dacWordSeen(outputs(frame), c.select, kPinStateAtStart), c.word);
        // Selects are active low: the other chip's line has to be high in every state, or it would
        // take the word as well.
        const int other = c.select == PIN_DAC0_CS ? PIN_DAC1_CS : PIN_DAC0_CS;
        for (uint8_t pins : outputs(frame))
            EXPECT_TRUE(pins & other) << "the other chip stays deselected";
    }
}

TEST(FrameComposer, TheDacSetUpIsFourFramesEachChipsTwoWordsInTurn)
{
    // Four frames of 36 states make 144 steps, with one flush for each frame.
    const Frame frame = usblink::dacSetUp(kPinStateAtStart);
    EXPECT_EQ(frame.steps.size(), 4u * 36u);
    EXPECT_EQ(count(frame, FrameStep::Output, true), 4);
}

TEST(FrameComposer, AChannelWordCarriesTheChannelWithinItsChipAndTheClampedCode)
{
    // The channel within the chip sits above the twelve code bits. Channel 12 is channel 4 of chip
    // 1, so code 2121 (0x849) gives 0x4000 | 0x849 = 0x4849. Codes are clamped to 0..4095: 5000
    // becomes 0xFFF and -7 becomes 0.
    const struct {
        int channel, code;
        unsigned word;
        int chip;
    } cases[] = {{0, 0, 0x0000, 0},     {7, 4095, 0x7FFF, 0}, {8, 1, 0x0001, 1},
                 {15, 5000, 0x7FFF, 1}, {3, -7, 0x3000, 0},   {12, 2121, 0x4849, 1}};
    for (const auto &c : cases) {
        EXPECT_EQ(usblink::dacChannelWord(c.channel, c.code), c.word) << c.channel << " " << c.code;
        EXPECT_EQ(usblink::dacChipOf(c.channel), c.chip) << c.channel;
    }
}

TEST(FrameComposer, AnAdcConversionSelectsWaitsAndReadsFourteenBits)
{
    const Frame frame = usblink::adcConversion(kPinStateAtStart, 3);
    EXPECT_EQ(count(frame, FrameStep::ReadPins), usblink::kAdcResultBits);
    std::vector<double> waits;
    for (const FrameStep &step : frame.steps)
        if (step.kind == FrameStep::Wait)
            waits.push_back(step.seconds);
    EXPECT_EQ(waits, (std::vector<double>{0.01, 0.02}));
    // The control byte goes out most significant bit first, SDA set while the clock is low.
    unsigned control = 0;
    int previous = kPinStateAtStart;
    int bits = 0;
    for (const FrameStep &step : frame.steps) {
        if (step.kind != FrameStep::Output)
            continue;
        // Only the first eight rising edges with the ADC selected belong to the control byte;
        // later ones must not shift it. Skipping waits and reads leaves previous at the last
        // driven state, so no edge is lost across them.
        if (!(previous & PIN_SCLK) && (step.pins & PIN_SCLK) && !(step.pins & PIN_ADC_CS) && bits < 8) {
            control = (control << 1) | ((step.pins & PIN_SDA) ? 1u : 0u);
            ++bits;
        }
        previous = step.pins;
    }
    EXPECT_EQ(control, usblink::adcControlByte(3));
    EXPECT_TRUE(frame.pinState & PIN_ADC_CS) << "the ADC is deselected at the end";
}

TEST(FrameComposer, ControlBytesAndCounts)
{
    EXPECT_EQ(usblink::adcControlByte(0), 0x8E);
    EXPECT_EQ(usblink::adcControlByte(1), 0xCE);
    EXPECT_EQ(usblink::adcControlByte(2), 0x9E);
    EXPECT_EQ(usblink::adcControlByte(3), 0xDE);
    // An out-of-range channel gets channel 0's byte. It does not wrap, since 9 modulo 4 would give
    // channel 1's 0xCE.
    EXPECT_EQ(usblink::adcControlByte(9), 0x8E);
    const uint8_t allOnes[usblink::kAdcResultBits] = {255, 255, 255, 255, 255, 255, 255,
                                                      255, 255, 255, 255, 255, 255, 255};
    // Fourteen ones make 2^14 - 1 = 16383. The first sample is the top bit, so it alone gives 2^13
    // = 8192.
    EXPECT_EQ(usblink::adcCount(allOnes), 16383);
    uint8_t msbOnly[usblink::kAdcResultBits] = {};
    msbOnly[0] = PIN_ADC_DOUT;
    EXPECT_EQ(usblink::adcCount(msbOnly), 8192);
}

} // namespace
