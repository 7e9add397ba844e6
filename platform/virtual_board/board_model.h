// The evaluation board's chips as the bit-bang port drives them: two
// frame-sync DACs, the 32-bit control register and the serial ADC, run from
// the line levels byte by byte through the bus decoder. The virtual board
// holds one; an emulated USB chip in the tests holds another.
//
// The chips are as strict as real ones: a badly timed bit, a cut DAC frame,
// a wrong ADC control byte or set-up word, and a result clocked out before
// the conversion is done all leave them as they were.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/bus/bus_decoder.h"

namespace vboard
{

// A word as one of the DACs completed it.
struct DacWord {
    int chip;
    uint16_t word;
    bool operator==(const DacWord &) const = default;
};

struct Counters {
    uint64_t dacWords = 0;
    uint64_t registerLoads = 0;
    uint64_t adcConversions = 0;
    uint64_t malformedFrames = 0; // register frames of a wrong length and every frame a chip refused
};

constexpr int kDacChannels = 16;
constexpr int kAdcInputs = 4;
constexpr uint8_t kAsyncBitBang = 1;

class BoardModel
{
  public:
    BoardModel();
    BoardModel(const BoardModel &) = delete;
    BoardModel &operator=(const BoardModel &) = delete;

    // Power-on state: DACs cleared and not set up, register 0, port in reset mode.
    void powerOn();
    // As new: powered on, inputs at 0 V, counters and histories empty.
    void reset();

    // The port: bit mode, bytes written (one update of the outputs each, in
    // asynchronous bit-bang mode) and the lines read back.
    void setBitMode(uint8_t mask, uint8_t mode);
    uint8_t outputMask() const { return outputMask_; }
    uint8_t mode() const { return mode_; }
    void write(const uint8_t *bytes, uint32_t count);
    uint8_t lines() const;

    int dacCode(int channel) const;                  // the code latched for the channel, 0..4095
    bool dacSetUp(int chip) const;                   // both valid set-up words received since power-on
    std::optional<int> dacOutput(int channel) const; // the driven code; none while the chip is not set up
    uint32_t controlRegister() const;
    void setAdcInput(int channel, double volts); // channels 0..3
    double adcInput(int channel) const;
    Counters counters() const;

    // What the bus carried since the last clearHistory(), in order (the most
    // recent 65536 words at most).
    const std::vector<DacWord> &dacHistory() const;
    const std::vector<uint32_t> &registerHistory() const;
    void clearHistory();

    // Grows by one whenever the visible state changes (for views that poll it).
    uint64_t changeCount() const;
    void touch();

  private:
    struct Chips final : bus::BusListener {
        int dacCodes[kDacChannels] = {};
        bool setUpSeen[2][2] = {}; // [chip][address 8, address 9]
        uint32_t controlRegister = 0;
        double adcInputs[kAdcInputs] = {};
        int adcPending = 0; // the conversion of the selected input
        int adcResult = 0;  // what the ADC clocks out
        bool adcDrivesLow = false;
        Counters counters;
        std::vector<DacWord> dacHistory;
        std::vector<uint32_t> registerHistory;
        uint64_t changes = 0;

        void powerOn();
        void dacWord(int chip, uint16_t word) override;
        void registerLatched(uint32_t word) override;
        void malformedRegisterFrame(int bits) override;
        void timingViolation(bus::Device device) override;
        void dacFrameCut(int chip, int bits) override;
        void adcControlRefused(uint8_t control) override;
        void adcChannelSelected(int channel) override;
        void adcConverted() override;
        void adcDrivesBit(int bit) override;
        void adcDeselected() override;
        void refused();
    };

    Chips chips_;
    bus::BusDecoder decoder_{chips_};
    uint8_t outputMask_ = 0;
    uint8_t mode_ = 0;
};

} // namespace vboard
