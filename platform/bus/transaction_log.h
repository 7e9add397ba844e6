// The decoded transaction log: one line per transaction, flushed as written.
//   RUN <date and time>  a run of the program starts (ISO 8601 local time and offset)
//   OPEN <description>   a board was opened
//   CLOSE                the board was closed
//   DAC <chip> <word>    a DAC completed a 16-bit word (four upper-case hex digits)
//   REG <word>           the control register latched a word (eight upper-case hex digits)
//   BAD REG <bits>       a register frame ended after a count of bits other than 32
//   ADC <channel> <raw>  a conversion read back, raw result in decimal
// and what a device refused:
//   BAD TIMING <device>  SDA changed with the clock edge that samples it (DAC0, DAC1, REG, ADC)
//   BAD DAC <chip> <bits>   a DAC's select fell again after <bits> bits of a frame
//   BAD SETUP <chip> <word> a set-up word (address 8 or 9) with other data than the DAC takes
//   BAD ADC <control>    an ADC control byte without its fixed bits (two upper-case hex digits)
//   BAD CONVERSION <channel> a result clocked out before the conversion time: the previous result
#pragma once

#include <cstdio>
#include <string>

#include "platform/bus/bus_decoder.h"
#include "platform/bus/output_file.h"

namespace bus
{

class TransactionLog final : public BusListener
{
  public:
    // Takes file over; a write that fails ends the log (output_file.h).
    explicit TransactionLog(std::FILE *file) : file_(file, "bus log") {}

    void runStarted();
    void opened(const std::string &description);
    void closed();
    // A pin read; while the ADC clocks out its result each read is one result bit.
    void sampled(uint8_t pins, bool adcResultPhase);

    void dacWord(int chip, uint16_t word) override;
    void registerLatched(uint32_t word) override;
    void malformedRegisterFrame(int bits) override;
    void timingViolation(Device device) override;
    void dacFrameCut(int chip, int bits) override;
    void adcControlRefused(uint8_t control) override;
    void adcConversionUnfinished(int channel) override;
    void adcChannelSelected(int channel) override;
    void adcDeselected() override;

  private:
    void line(const char *format, ...) __attribute__((format(printf, 2, 3)));

    OutputFile file_;
    int adcChannel_ = -1;
    int adcSamples_ = 0;
    unsigned adcRaw_ = 0;
};

} // namespace bus
