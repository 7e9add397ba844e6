// Decodes the eight bit-bang lines, one update at a time, into the frames the
// board's chips see: DAC words, control-register loads and ADC conversions.
// Used by the virtual board to drive its chips and by the bus monitor to log
// what any board receives.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/board/pin_lines.h"

namespace bus
{

// Line masks of the bit-bang port.
using Line = board::Line;
using enum board::Line;

constexpr int kAdcResultBits = 14;

// The devices on the shared serial lines, as named in the bus log.
enum class Device { Dac0, Dac1, Register, Adc };

// The ADC needs this long from the end of its control byte to the first clock
// edge of its result; the program waits 20 ms.
constexpr auto kAdcConversionTime = std::chrono::milliseconds(10);

// The bits every valid ADC control byte has (1, S2, 0, S0, 1, 1, 1, 0): the
// start bit, the two fixed channel bits and the four mode bits.
constexpr uint8_t kAdcControlFixedMask = 0xAF;
constexpr uint8_t kAdcControlFixedBits = 0x8E;

// The two set-up words each DAC takes after power-on, address 8 and 9.
constexpr uint16_t kDacSetUpWords[2] = {0x8004, 0x900F};

// True for a word to address 8 or 9; valid when it carries its set-up data.
bool isDacSetUpWord(uint16_t word);
bool isValidDacSetUpWord(uint16_t word);

class BusListener
{
  public:
    virtual ~BusListener() = default;
    virtual void dacWord(int /*chip*/, uint16_t /*word*/) {}
    virtual void registerLatched(uint32_t /*word*/) {}
    virtual void malformedRegisterFrame(int /*bits*/) {}
    // A data bit changed in the same update as the clock edge that samples it:
    // the device's frame is refused (reported once per frame).
    virtual void timingViolation(Device /*device*/) {}
    // A DAC's select fell again before its frame had 16 bits: nothing loaded.
    virtual void dacFrameCut(int /*chip*/, int /*bits*/) {}
    // An ADC control byte without the fixed bits: nothing converted.
    virtual void adcControlRefused(uint8_t /*control*/) {}
    virtual void adcChannelSelected(int /*channel*/) {}
    // The result's clock starts after the conversion time: the new result is ready.
    virtual void adcConverted() {}
    // The result's clock starts too soon: the ADC still holds its previous result.
    virtual void adcConversionUnfinished(int /*channel*/) {}
    // The ADC now drives result bit `bit` (13 down to 0) on ADC_DOUT.
    virtual void adcDrivesBit(int /*bit*/) {}
    virtual void adcDeselected() {}
};

class BusDecoder
{
  public:
    explicit BusDecoder(BusListener &listener) : listener_(listener) {}

    // Every line high, as the port's pull-ups leave them; no frame under way.
    void reset();
    // One update of the output lines.
    void feed(uint8_t levels);
    uint8_t levels() const { return levels_; }
    // True between the end of an ADC control byte and the deselect.
    bool adcResultPhase() const { return adc_.phase == AdcPhase::Result; }

  private:
    struct DacFrame {
        bool active = false;
        int bits = 0;
        uint16_t word = 0;
        bool spoiled = false;
    };
    enum class AdcPhase { Idle, Control, Refused, AwaitControlEnd, Result };
    struct AdcFrame {
        AdcPhase phase = AdcPhase::Idle;
        int bits = 0;
        uint8_t control = 0;
        int fallingEdges = 0;
        bool spoiled = false;
        int channel = 0;
        std::chrono::nanoseconds controlEnd{};
    };

    // True when SDA changed in this update, which also moves a clock edge of
    // `device`; reports the violation once per frame.
    bool violatesTiming(Device device, bool &spoiled, uint8_t before, uint8_t now);
    void endAdcControlByte();

    void decodeDac(int chip, uint8_t select, uint8_t before, uint8_t now);
    void decodeRegister(uint8_t before, uint8_t now);
    void decodeAdc(uint8_t before, uint8_t now);

    BusListener &listener_;
    uint8_t levels_ = 0xFF;
    DacFrame dac_[2];
    int registerBits_ = 0;
    uint32_t registerWord_ = 0;
    bool registerSpoiled_ = false;
    AdcFrame adc_;
};

// Channel named by an ADC control byte (1, S2, 0, S0, 1, 1, 1, 0).
int adcChannelOfControlByte(uint8_t control);

} // namespace bus
