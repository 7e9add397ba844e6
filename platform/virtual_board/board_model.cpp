#include "platform/virtual_board/board_model.h"

#include <algorithm>
#include <cmath>

namespace vboard
{
namespace
{

constexpr double kAdcVoltsPerCount = 0.00025;
constexpr int kAdcFullScale = 16383;
constexpr int kDacAddressShift = 12;
constexpr int kSetUpAddressFirst = 8;
constexpr int kOutputsPerDac = 8;
constexpr uint16_t kDacDataMask = 0x0FFF;
// The histories keep the most recent words only, so a long session does not grow without bound.
constexpr size_t kHistoryLimit = 1 << 16;

template <typename T> void remember(std::vector<T> &history, T entry)
{
    if (history.size() == kHistoryLimit)
        history.erase(history.begin(), history.begin() + kHistoryLimit / 2);
    history.push_back(entry);
}

int adcCounts(double volts)
{
    const double counts = std::round(volts / kAdcVoltsPerCount);
    return static_cast<int>(std::clamp(std::isfinite(counts) ? counts : 0.0, 0.0, double(kAdcFullScale)));
}

} // namespace

void BoardModel::Chips::powerOn()
{
    std::fill(std::begin(dacCodes), std::end(dacCodes), 0);
    for (auto &chip : setUpSeen)
        chip[0] = chip[1] = false;
    controlRegister = 0;
    adcDrivesLow = false;
    ++changes;
}

// A set-up word with its data sets that half of the chip's set-up; with
// other data it clears it, and the chip stops driving its outputs.
void BoardModel::Chips::dacWord(int chip, uint16_t word)
{
    const int address = word >> kDacAddressShift;
    if (bus::isDacSetUpWord(word))
        setUpSeen[chip][address - kSetUpAddressFirst] = bus::isValidDacSetUpWord(word);
    else
        dacCodes[chip * kOutputsPerDac + address] = word & kDacDataMask;
    remember(dacHistory, DacWord{chip, word});
    ++counters.dacWords;
    ++changes;
}

void BoardModel::Chips::registerLatched(uint32_t word)
{
    controlRegister = word;
    remember(registerHistory, word);
    ++counters.registerLoads;
    ++changes;
}

void BoardModel::Chips::refused()
{
    ++counters.malformedFrames;
    ++changes;
}

void BoardModel::Chips::malformedRegisterFrame(int)
{
    refused();
}
void BoardModel::Chips::timingViolation(bus::Device)
{
    refused();
}
void BoardModel::Chips::dacFrameCut(int, int)
{
    refused();
}
void BoardModel::Chips::adcControlRefused(uint8_t)
{
    refused();
}

void BoardModel::Chips::adcChannelSelected(int channel)
{
    adcPending = adcCounts(adcInputs[channel]);
}

void BoardModel::Chips::adcConverted()
{
    adcResult = adcPending;
    ++counters.adcConversions;
    ++changes;
}

void BoardModel::Chips::adcDrivesBit(int bit)
{
    adcDrivesLow = !((adcResult >> bit) & 1);
}

void BoardModel::Chips::adcDeselected()
{
    adcDrivesLow = false;
}

BoardModel::BoardModel()
{
    powerOn();
}

void BoardModel::powerOn()
{
    chips_.powerOn();
    decoder_.reset();
    outputMask_ = 0;
    mode_ = 0;
}

void BoardModel::reset()
{
    const uint64_t changes = chips_.changes;
    chips_ = Chips{};
    powerOn();
    chips_.changes = changes + 1;
}

void BoardModel::setBitMode(uint8_t mask, uint8_t mode)
{
    outputMask_ = mode == kAsyncBitBang ? mask : 0;
    mode_ = mode;
}

void BoardModel::write(const uint8_t *bytes, uint32_t count)
{
    if (mode_ != kAsyncBitBang)
        return;
    for (uint32_t i = 0; i < count; ++i)
        decoder_.feed(static_cast<uint8_t>((bytes[i] & outputMask_) | ~outputMask_));
}

uint8_t BoardModel::lines() const
{
    const uint8_t inputs = chips_.adcDrivesLow ? static_cast<uint8_t>(~bus::ADC_DOUT) : 0xFF;
    return static_cast<uint8_t>((decoder_.levels() & outputMask_) | (inputs & ~outputMask_));
}

int BoardModel::dacCode(int channel) const
{
    return chips_.dacCodes[channel];
}

bool BoardModel::dacSetUp(int chip) const
{
    return chips_.setUpSeen[chip][0] && chips_.setUpSeen[chip][1];
}

std::optional<int> BoardModel::dacOutput(int channel) const
{
    if (!dacSetUp(channel / kOutputsPerDac))
        return std::nullopt;
    return dacCode(channel);
}

uint32_t BoardModel::controlRegister() const
{
    return chips_.controlRegister;
}

void BoardModel::setAdcInput(int channel, double volts)
{
    chips_.adcInputs[channel] = volts;
    ++chips_.changes;
}

double BoardModel::adcInput(int channel) const
{
    return chips_.adcInputs[channel];
}
Counters BoardModel::counters() const
{
    return chips_.counters;
}
const std::vector<DacWord> &BoardModel::dacHistory() const
{
    return chips_.dacHistory;
}
const std::vector<uint32_t> &BoardModel::registerHistory() const
{
    return chips_.registerHistory;
}

void BoardModel::clearHistory()
{
    chips_.dacHistory.clear();
    chips_.registerHistory.clear();
}

uint64_t BoardModel::changeCount() const
{
    return chips_.changes;
}
void BoardModel::touch()
{
    ++chips_.changes;
}

} // namespace vboard
