// The serial frames of the control register, the two DACs and the ADC as the
// pin states they take, composed without touching the link: each frame is
// the run of steps the bit-bang port must go through, starting from a pin
// state and ending at another. Pure functions, for any thread.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/board/pin_lines.h"

namespace usblink
{

struct FrameStep {
    enum Kind : uint8_t {
        Output,   // the port takes `pins`; `flush` ends a write there
        ReadPins, // the eight lines are read
        Wait,     // the link waits `seconds`
    } kind;
    uint8_t pins = 0;
    bool flush = false;
    double seconds = 0;
};

struct Frame {
    std::vector<FrameStep> steps;
    int pinState = 0; // the pin state after the last step
};

// The register takes SDA on rising clock edges while SEN is low, least
// significant bit first; SDA carries the complement of each bit. Every state
// is a write of its own.
Frame registerLoad(int pinState, unsigned word);

// The DAC samples SDA on falling clock edges. Its select falls with the
// rising edge of bit 15 and rises again with the rising edge of bit 0; an
// extra clock pulse with SDA low ends the frame, which is one write.
Frame dacFrame(int pinState, int chip, unsigned word);

// The four set-up frames of the two DAC chips, each chip's two words in turn.
Frame dacSetUp(int pinState);

// The 16-bit word that sets one DAC channel (0-15) to a code, clamped to 0-4095.
unsigned dacChannelWord(int channel, int code);
// The chip that holds a channel: 0 for channels 0-7, 1 for 8-15.
int dacChipOf(int channel);

// One conversion of the serial ADC: select, control byte, conversion wait,
// then 14 result bits, each read before its clock pulses.
Frame adcConversion(int pinState, int channel);
constexpr int kAdcResultBits = 14;
constexpr double kAdcVoltsPerCount = 0.00025;
// The control byte that starts a conversion of a channel (1-3; any other: channel 0).
uint8_t adcControlByte(int channel);
// The count the 14 pin reads of a conversion give, most significant bit first.
int adcCount(const uint8_t *pins);

// Sets one line high or low in a pin state.
constexpr int withLine(int pinState, int line, bool high)
{
    return high ? (pinState | line) : (pinState & ~line);
}

} // namespace usblink
