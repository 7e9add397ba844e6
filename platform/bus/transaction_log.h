// The decoded transaction log: one line per transaction, flushed as written.
//   RUN <date and time>  a run of the program starts (ISO 8601 local time and offset)
//   OPEN <description>   a board was opened
//   CLOSE                the board was closed
//   DAC <chip> <word>    a DAC completed a 16-bit word (four upper-case hex digits)
//   REG <word>           the control register latched a word (eight upper-case hex digits)
//   BAD REG <bits>       a register frame ended after a count of bits other than 32
//   ADC <channel> <raw>  a conversion read back, raw result in decimal
#pragma once

#include <cstdio>
#include <string>

#include "platform/bus/bus_decoder.h"

namespace bus {

class TransactionLog final : public BusListener {
public:
    explicit TransactionLog(std::FILE *file) : file_(file) {}
    ~TransactionLog() override;

    void runStarted();
    void opened(const std::string &description);
    void closed();
    // A pin read; while the ADC clocks out its result each read is one result bit.
    void sampled(uint8_t pins, bool adcResultPhase);

    void dacWord(int chip, uint16_t word) override;
    void registerLatched(uint32_t word) override;
    void malformedRegisterFrame(int bits) override;
    void adcChannelSelected(int channel) override;
    void adcDeselected() override;

private:
    void line(const char *format, ...);

    std::FILE *file_;
    int adcChannel_ = -1;
    int adcSamples_ = 0;
    unsigned adcRaw_ = 0;
};

} // namespace bus
