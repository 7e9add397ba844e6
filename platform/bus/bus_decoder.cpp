#include "platform/bus/bus_decoder.h"

namespace bus {
namespace {

bool fell(uint8_t before, uint8_t now, uint8_t line) { return (before & line) && !(now & line); }
bool rose(uint8_t before, uint8_t now, uint8_t line) { return !(before & line) && (now & line); }
bool high(uint8_t levels, uint8_t line) { return levels & line; }

constexpr int kDacWordBits = 16;
constexpr int kRegisterBits = 32;
constexpr int kAdcControlBits = 8;
// Falling clock edges after the one that ends the control byte: the second
// puts result bit 13 on ADC_DOUT, each further one the next bit.
constexpr int kFirstResultEdge = 2;
constexpr int kLastResultEdge = kFirstResultEdge + kAdcResultBits - 1;

} // namespace

int adcChannelOfControlByte(uint8_t control)
{
    const bool s2 = control & 0x40;
    const bool s0 = control & 0x10;
    if (s2 && s0)
        return 3;
    if (s2)
        return 1;
    if (s0)
        return 2;
    return 0;
}

void BusDecoder::reset()
{
    levels_ = 0xFF;
    dac_[0] = dac_[1] = DacFrame{};
    registerBits_ = 0;
    registerWord_ = 0;
    adc_ = AdcFrame{};
}

void BusDecoder::feed(uint8_t now)
{
    const uint8_t before = levels_;
    levels_ = now;
    decodeDac(0, DAC0_CS, before, now);
    decodeDac(1, DAC1_CS, before, now);
    decodeRegister(before, now);
    decodeAdc(before, now);
}

// A frame begins when the chip's select falls; the chip then samples SDA on
// each of the next sixteen falling clock edges, most significant bit first,
// whatever its select does meanwhile. An edge in the same update as the
// select's fall is not part of the frame.
void BusDecoder::decodeDac(int chip, uint8_t select, uint8_t before, uint8_t now)
{
    DacFrame &frame = dac_[chip];
    if (!frame.active) {
        if (fell(before, now, select))
            frame = DacFrame{true, 0, 0};
        return;
    }
    if (!fell(before, now, SCLK))
        return;
    frame.word = static_cast<uint16_t>(frame.word << 1 | (high(now, SDA) ? 1 : 0));
    if (++frame.bits == kDacWordBits) {
        frame.active = false;
        listener_.dacWord(chip, frame.word);
    }
}

// While SEN is low the register samples SDA on each rising clock edge, least
// significant bit first; SDA carries the complement of the bit. SEN rising
// after exactly 32 bits latches the word; any other count latches nothing.
void BusDecoder::decodeRegister(uint8_t before, uint8_t now)
{
    if (fell(before, now, SEN)) {
        registerBits_ = 0;
        registerWord_ = 0;
    }
    if (!high(now, SEN) && rose(before, now, SCLK)) {
        if (registerBits_ < kRegisterBits && !high(now, SDA))
            registerWord_ |= 1u << registerBits_;
        ++registerBits_;
    }
    if (rose(before, now, SEN)) {
        if (registerBits_ == kRegisterBits)
            listener_.registerLatched(registerWord_);
        else
            listener_.malformedRegisterFrame(registerBits_);
        registerBits_ = 0;
        registerWord_ = 0;
    }
}

// The ADC takes an 8-bit control byte on rising clock edges, most
// significant bit first, then clocks its 14-bit result out on the falling
// edges that follow the one ending the control byte.
void BusDecoder::decodeAdc(uint8_t before, uint8_t now)
{
    if (rose(before, now, ADC_CS)) {
        if (adc_.phase != AdcPhase::Idle)
            listener_.adcDeselected();
        adc_ = AdcFrame{};
        return;
    }
    if (fell(before, now, ADC_CS)) {
        adc_ = AdcFrame{AdcPhase::Control, 0, 0, 0};
        return;
    }
    switch (adc_.phase) {
    case AdcPhase::Idle:
        return;
    case AdcPhase::Control:
        if (rose(before, now, SCLK)) {
            adc_.control = static_cast<uint8_t>(adc_.control << 1 | (high(now, SDA) ? 1 : 0));
            if (++adc_.bits == kAdcControlBits) {
                adc_.phase = AdcPhase::AwaitControlEnd;
                listener_.adcChannelSelected(adcChannelOfControlByte(adc_.control));
            }
        }
        return;
    case AdcPhase::AwaitControlEnd:
        if (fell(before, now, SCLK))
            adc_.phase = AdcPhase::Result;
        return;
    case AdcPhase::Result:
        if (fell(before, now, SCLK)) {
            ++adc_.fallingEdges;
            if (adc_.fallingEdges >= kFirstResultEdge && adc_.fallingEdges <= kLastResultEdge)
                listener_.adcDrivesBit(kLastResultEdge - adc_.fallingEdges);
        }
        return;
    }
}

} // namespace bus
