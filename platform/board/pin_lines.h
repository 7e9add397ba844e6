// The eight lines of the board's bit-bang port, one bit of the pin-state
// byte each. The program drives them and the bus decoder reads them.
#pragma once

#include <cstdint>

namespace board
{

enum Line : uint8_t {
    SDA = 0x01,      // serial data to the register, the DACs and the ADC
    SCLK = 0x02,     // serial clock of the same three devices
    DAC0_CS = 0x04,  // select of DAC chip 0 (channels 0-7), active low
    DAC1_CS = 0x08,  // select of DAC chip 1 (channels 8-15), active low
    ADC_CS = 0x10,   // select of the serial ADC, active low
    SEN = 0x20,      // enable of the chip's control register, active low
    ADC_DOUT = 0x40, // data from the ADC: the port's one input
    LED = 0x80,
};

} // namespace board
