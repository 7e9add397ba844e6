#include "platform/bus/bus_decoder.h"

#include "platform/bus/bus_clock.h"

namespace bus
{
namespace
{

bool fell(uint8_t before, uint8_t now, uint8_t line)
{
    return (before & line) && !(now & line);
}
bool rose(uint8_t before, uint8_t now, uint8_t line)
{
    return !(before & line) && (now & line);
}
bool high(uint8_t levels, uint8_t line)
{
    return levels & line;
}

constexpr int kDacWordBits = 16;
constexpr int kRegisterBits = 32;
constexpr int kAdcControlBits = 8;
// Falling clock edges after the one that ends the control byte: the first
// starts the result's clock, the second puts result bit 13 on ADC_DOUT, each
// further one the next bit.
constexpr int kFirstResultEdge = 2;
constexpr int kLastResultEdge = kFirstResultEdge + kAdcResultBits - 1;
constexpr int kDacAddressShift = 12;
constexpr uint16_t kDacAddressSetUpFirst = 8;

} // namespace

bool isDacSetUpWord(uint16_t word)
{
    const int address = word >> kDacAddressShift;
    return address == kDacAddressSetUpFirst || address == kDacAddressSetUpFirst + 1;
}

bool isValidDacSetUpWord(uint16_t word)
{
    return word == kDacSetUpWords[0] || word == kDacSetUpWords[1];
}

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
    registerSpoiled_ = false;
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

bool BusDecoder::violatesTiming(Device device, bool &spoiled, uint8_t before, uint8_t now)
{
    if (!((before ^ now) & SDA))
        return false;
    if (!spoiled)
        listener_.timingViolation(device);
    spoiled = true;
    return true;
}

// A frame begins when the chip's select falls; the chip then samples SDA on
// each of the next sixteen falling clock edges, most significant bit first,
// whatever its select does meanwhile, except that a new fall of the select
// starts the frame again and loses the bits taken so far. An edge in the same
// update as the select's fall is not part of the frame.
void BusDecoder::decodeDac(int chip, uint8_t select, uint8_t before, uint8_t now)
{
    DacFrame &frame = dac_[chip];
    if (fell(before, now, select)) {
        if (frame.active)
            listener_.dacFrameCut(chip, frame.bits);
        frame = DacFrame{true, 0, 0, false};
        return;
    }
    if (!frame.active || !fell(before, now, SCLK))
        return;
    violatesTiming(chip == 0 ? Device::Dac0 : Device::Dac1, frame.spoiled, before, now);
    frame.word = static_cast<uint16_t>(frame.word << 1 | (high(now, SDA) ? 1 : 0));
    if (++frame.bits == kDacWordBits) {
        frame.active = false;
        if (!frame.spoiled)
            listener_.dacWord(chip, frame.word);
    }
}

// While SEN is low the register samples SDA on each rising clock edge, least
// significant bit first; SDA carries the complement of the bit. SEN rising
// after exactly 32 well-timed bits latches the word; any other count latches
// nothing.
void BusDecoder::decodeRegister(uint8_t before, uint8_t now)
{
    if (fell(before, now, SEN)) {
        registerBits_ = 0;
        registerWord_ = 0;
        registerSpoiled_ = false;
    }
    if (!high(now, SEN) && rose(before, now, SCLK)) {
        violatesTiming(Device::Register, registerSpoiled_, before, now);
        if (registerBits_ < kRegisterBits && !high(now, SDA))
            registerWord_ |= 1u << registerBits_;
        ++registerBits_;
    }
    if (rose(before, now, SEN)) {
        if (registerBits_ != kRegisterBits)
            listener_.malformedRegisterFrame(registerBits_);
        else if (!registerSpoiled_)
            listener_.registerLatched(registerWord_);
        registerBits_ = 0;
        registerWord_ = 0;
        registerSpoiled_ = false;
    }
}

void BusDecoder::endAdcControlByte()
{
    if (adc_.spoiled) {
        adc_.phase = AdcPhase::Refused;
        return;
    }
    if ((adc_.control & kAdcControlFixedMask) != kAdcControlFixedBits) {
        adc_.phase = AdcPhase::Refused;
        listener_.adcControlRefused(adc_.control);
        return;
    }
    adc_.phase = AdcPhase::AwaitControlEnd;
    adc_.channel = adcChannelOfControlByte(adc_.control);
    adc_.controlEnd = bus::now();
    listener_.adcChannelSelected(adc_.channel);
}

// The ADC takes an 8-bit control byte on rising clock edges, most
// significant bit first, then clocks its 14-bit result out on the falling
// edges that follow the one ending the control byte. A control byte without
// its fixed bits, or with a badly timed bit, converts nothing; a result
// clocked before the conversion time has passed is the previous result.
void BusDecoder::decodeAdc(uint8_t before, uint8_t now)
{
    if (rose(before, now, ADC_CS)) {
        if (adc_.phase != AdcPhase::Idle)
            listener_.adcDeselected();
        adc_ = AdcFrame{};
        return;
    }
    if (fell(before, now, ADC_CS)) {
        adc_ = AdcFrame{};
        adc_.phase = AdcPhase::Control;
        return;
    }
    switch (adc_.phase) {
    case AdcPhase::Idle:
    case AdcPhase::Refused:
        return;
    case AdcPhase::Control:
        if (rose(before, now, SCLK)) {
            violatesTiming(Device::Adc, adc_.spoiled, before, now);
            adc_.control = static_cast<uint8_t>(adc_.control << 1 | (high(now, SDA) ? 1 : 0));
            if (++adc_.bits == kAdcControlBits)
                endAdcControlByte();
        }
        return;
    case AdcPhase::AwaitControlEnd:
        if (fell(before, now, SCLK))
            adc_.phase = AdcPhase::Result;
        return;
    case AdcPhase::Result:
        if (fell(before, now, SCLK)) {
            if (++adc_.fallingEdges == 1) {
                if (bus::now() - adc_.controlEnd >= kAdcConversionTime)
                    listener_.adcConverted();
                else
                    listener_.adcConversionUnfinished(adc_.channel);
            }
            if (adc_.fallingEdges >= kFirstResultEdge && adc_.fallingEdges <= kLastResultEdge)
                listener_.adcDrivesBit(kLastResultEdge - adc_.fallingEdges);
        }
        return;
    }
}

} // namespace bus
