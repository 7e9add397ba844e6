#include "platform/bus/transaction_log.h"

#include <cstdarg>
#include <ctime>

namespace bus
{

void TransactionLog::line(const char *format, ...)
{
    std::va_list args;
    va_start(args, format);
    file_.vprint(format, args);
    va_end(args);
    file_.print("\n");
    file_.flush();
}

void TransactionLog::runStarted()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[40];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S%z", &local);
    line("RUN %s", stamp);
}

void TransactionLog::opened(const std::string &description)
{
    line("OPEN %s", description.c_str());
}

void TransactionLog::closed()
{
    line("CLOSE");
}

void TransactionLog::sampled(uint8_t pins, bool adcResultPhase)
{
    if (!adcResultPhase || adcChannel_ < 0)
        return;
    adcRaw_ = (adcRaw_ << 1 | ((pins & ADC_DOUT) ? 1u : 0u)) & ((1u << kAdcResultBits) - 1);
    ++adcSamples_;
}

void TransactionLog::dacWord(int chip, uint16_t word)
{
    if (isDacSetUpWord(word) && !isValidDacSetUpWord(word))
        line("BAD SETUP %d %04X", chip, word);
    else
        line("DAC %d %04X", chip, word);
}

void TransactionLog::registerLatched(uint32_t word)
{
    line("REG %08X", word);
}

void TransactionLog::malformedRegisterFrame(int bits)
{
    line("BAD REG %d", bits);
}

void TransactionLog::timingViolation(Device device)
{
    static const char *const names[] = {"DAC0", "DAC1", "REG", "ADC"};
    line("BAD TIMING %s", names[static_cast<int>(device)]);
}

void TransactionLog::dacFrameCut(int chip, int bits)
{
    line("BAD DAC %d %d", chip, bits);
}

void TransactionLog::adcControlRefused(uint8_t control)
{
    line("BAD ADC %02X", control);
}

void TransactionLog::adcConversionUnfinished(int channel)
{
    line("BAD CONVERSION %d", channel);
}

void TransactionLog::adcChannelSelected(int channel)
{
    adcChannel_ = channel;
    adcSamples_ = 0;
    adcRaw_ = 0;
}

void TransactionLog::adcDeselected()
{
    if (adcChannel_ >= 0 && adcSamples_ > 0)
        line("ADC %d %u", adcChannel_, adcRaw_);
    adcChannel_ = -1;
}

} // namespace bus
