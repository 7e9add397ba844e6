// A VCD trace of the eight bit-bang lines: 1-bit wires SDA, SCLK, DAC0_CS,
// DAC1_CS, ADC_CS, SEN, ADC_DOUT and LED, every value given at #0, one time
// step per byte at 921600 bytes per second. PulseView opens it and
// sigrok-cli's SPI decoder decodes it.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/bus/output_file.h"

namespace bus
{

class VcdTrace
{
  public:
    // Takes file over; a write that fails ends the trace (output_file.h).
    explicit VcdTrace(std::FILE *file);

    // The lines after one more byte: one time step later.
    void step(uint8_t levels);
    // The lines changed without a byte written (an input read).
    void change(uint8_t levels);

  private:
    void writeChanges(uint8_t levels);

    OutputFile file_;
    uint8_t levels_ = 0xFF;
    uint64_t steps_ = 0;
    uint64_t lastStamp_ = 0;
};

} // namespace bus
