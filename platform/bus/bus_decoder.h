// Decodes the eight bit-bang lines, one update at a time, into the frames the
// board's chips see: DAC words, control-register loads and ADC conversions.
// Used by the virtual board to drive its chips and by the bus monitor to log
// what any board receives.
#pragma once

#include <cstdint>

namespace bus {

// Line masks of the bit-bang port.
enum Line : uint8_t {
    SDA = 0x01,
    SCLK = 0x02,
    DAC0_CS = 0x04,
    DAC1_CS = 0x08,
    ADC_CS = 0x10,
    SEN = 0x20,
    ADC_DOUT = 0x40,
    LED = 0x80,
};

constexpr int kAdcResultBits = 14;

class BusListener {
public:
    virtual ~BusListener() = default;
    virtual void dacWord(int /*chip*/, uint16_t /*word*/) {}
    virtual void registerLatched(uint32_t /*word*/) {}
    virtual void malformedRegisterFrame(int /*bits*/) {}
    virtual void adcChannelSelected(int /*channel*/) {}
    // The ADC now drives result bit `bit` (13 down to 0) on ADC_DOUT.
    virtual void adcDrivesBit(int /*bit*/) {}
    virtual void adcDeselected() {}
};

class BusDecoder {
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
    };
    enum class AdcPhase { Idle, Control, AwaitControlEnd, Result };
    struct AdcFrame {
        AdcPhase phase = AdcPhase::Idle;
        int bits = 0;
        uint8_t control = 0;
        int fallingEdges = 0;
    };

    void decodeDac(int chip, uint8_t select, uint8_t before, uint8_t now);
    void decodeRegister(uint8_t before, uint8_t now);
    void decodeAdc(uint8_t before, uint8_t now);

    BusListener &listener_;
    uint8_t levels_ = 0xFF;
    DacFrame dac_[2];
    int registerBits_ = 0;
    uint32_t registerWord_ = 0;
    AdcFrame adc_;
};

// Channel named by an ADC control byte (1, S2, 0, S0, 1, 1, 1, 0).
int adcChannelOfControlByte(uint8_t control);

} // namespace bus
