#include "platform/virtual_board/virtual_board.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/bus/bus_decoder.h"
#include "platform/d2xx/backend.h"

namespace vboard {
namespace {

constexpr double kAdcVoltsPerCount = 0.00025;
constexpr int kAdcFullScale = 16383;
constexpr uint8_t kAsyncBitBang = 1;
constexpr int kSetUpAddressFirst = 8;
constexpr int kSetUpAddressSecond = 9;
// The histories keep the most recent words only, so a long session does not grow without bound.
constexpr size_t kHistoryLimit = 1 << 16;

template <typename T> void remember(std::vector<T> &history, T entry)
{
    if (history.size() == kHistoryLimit)
        history.erase(history.begin(), history.begin() + kHistoryLimit / 2);
    history.push_back(entry);
}

// The chips of the board, driven by the decoded frames.
struct Chips final : bus::BusListener {
    int dacCodes[kDacChannels] = {};
    bool setUpSeen[2][2] = {}; // [chip][address 8, address 9]
    uint32_t controlRegister = 0;
    double adcInputs[kAdcInputs] = {};
    int adcResult = 0;
    bool adcDrivesLow = false; // ADC_DOUT low while the ADC drives a 0 bit
    Counters counters;
    std::vector<DacWord> dacHistory;
    std::vector<uint32_t> registerHistory;
    uint64_t changes = 0;

    void powerOn()
    {
        std::fill(std::begin(dacCodes), std::end(dacCodes), 0);
        for (auto &chip : setUpSeen)
            chip[0] = chip[1] = false;
        controlRegister = 0;
        adcDrivesLow = false;
        ++changes;
    }

    void dacWord(int chip, uint16_t word) override
    {
        const int address = word >> 12;
        if (address < 8)
            dacCodes[chip * 8 + address] = word & 0x0FFF;
        else if (address == kSetUpAddressFirst || address == kSetUpAddressSecond)
            setUpSeen[chip][address - kSetUpAddressFirst] = true;
        remember(dacHistory, DacWord{chip, word});
        ++counters.dacWords;
        ++changes;
    }

    void registerLatched(uint32_t word) override
    {
        controlRegister = word;
        remember(registerHistory, word);
        ++counters.registerLoads;
        ++changes;
    }

    void malformedRegisterFrame(int) override
    {
        ++counters.malformedFrames;
        ++changes;
    }

    void adcChannelSelected(int channel) override
    {
        const double counts = std::round(adcInputs[channel] / kAdcVoltsPerCount);
        adcResult = static_cast<int>(std::clamp(std::isfinite(counts) ? counts : 0.0, 0.0, double(kAdcFullScale)));
        ++counters.adcConversions;
        ++changes;
    }

    void adcDrivesBit(int bit) override { adcDrivesLow = !((adcResult >> bit) & 1); }

    void adcDeselected() override { adcDrivesLow = false; }
};

struct State {
    bool enabled = false;
    bool plugged = true;
    bool openable = true;
    std::string description;
    Chips chips;
    bus::BusDecoder decoder{chips};
    uint8_t outputMask = 0;
    uint8_t mode = 0;
    uint64_t session = 0; // the open device; 0 when not open
    uint64_t lastSession = 0;
    bool recording = false;
    std::vector<DriverCall> calls;

    bool listed() const { return enabled && plugged; }

    uint8_t lines() const
    {
        const uint8_t inputs = chips.adcDrivesLow ? static_cast<uint8_t>(~bus::ADC_DOUT) : 0xFF;
        return static_cast<uint8_t>((decoder.levels() & outputMask) | (inputs & ~outputMask));
    }

    void powerOn()
    {
        chips.powerOn();
        decoder.reset();
        outputMask = 0;
        mode = 0;
        session = 0;
    }
};

State &state()
{
    static State s;
    return s;
}

bool isOpen(d2xx::DeviceId device)
{
    const State &s = state();
    return s.listed() && s.session != 0 && device == s.session;
}

class BoardBackend final : public d2xx::Backend {
public:
    std::vector<d2xx::ListedDevice> list() override
    {
        if (!state().listed())
            return {};
        return {d2xx::ListedDevice{state().description, kSerialNumber, 0, 0x04036001, 0}};
    }

    FT_STATUS open(int index, d2xx::DeviceId *device) override
    {
        State &s = state();
        if (index != 0 || !s.listed())
            return FT_DEVICE_NOT_FOUND;
        if (!s.openable)
            return FT_DEVICE_NOT_OPENED;
        s.session = ++s.lastSession;
        *device = s.session;
        return FT_OK;
    }

    FT_STATUS close(d2xx::DeviceId device) override
    {
        if (!isOpen(device))
            return FT_DEVICE_NOT_FOUND;
        state().session = 0;
        return FT_OK;
    }

    FT_STATUS setBaudRate(d2xx::DeviceId device, uint32_t rate) override
    {
        if (!isOpen(device))
            return FT_IO_ERROR;
        return rate == 0 ? FT_INVALID_BAUD_RATE : FT_OK;
    }

    FT_STATUS setBitMode(d2xx::DeviceId device, uint8_t mask, uint8_t mode) override
    {
        if (!isOpen(device))
            return FT_IO_ERROR;
        state().outputMask = mode == kAsyncBitBang ? mask : 0;
        state().mode = mode;
        return FT_OK;
    }

    FT_STATUS getBitMode(d2xx::DeviceId device, uint8_t *pins) override
    {
        if (!isOpen(device))
            return FT_IO_ERROR;
        *pins = state().lines();
        return FT_OK;
    }

    FT_STATUS write(d2xx::DeviceId device, const uint8_t *bytes, uint32_t count, uint32_t *written) override
    {
        State &s = state();
        if (!isOpen(device))
            return FT_IO_ERROR;
        if (s.mode == kAsyncBitBang)
            for (uint32_t i = 0; i < count; ++i)
                s.decoder.feed(static_cast<uint8_t>((bytes[i] & s.outputMask) | ~s.outputMask));
        *written = count;
        return FT_OK;
    }
};

} // namespace

void VirtualBoard::enable(const std::string &description)
{
    State &s = state();
    s.description = description;
    if (!s.enabled || !s.plugged) {
        s.enabled = true;
        s.plugged = true;
        s.powerOn();
    }
}

void VirtualBoard::disable()
{
    state().enabled = false;
    state().session = 0;
    ++state().chips.changes;
}

bool VirtualBoard::enabled() const { return state().enabled; }
std::string VirtualBoard::description() const { return state().description; }

void VirtualBoard::setDescription(const std::string &description)
{
    state().description = description;
    ++state().chips.changes;
}

void VirtualBoard::plug()
{
    State &s = state();
    if (s.plugged)
        return;
    s.plugged = true;
    s.powerOn();
}

void VirtualBoard::unplug()
{
    state().plugged = false;
    state().session = 0;
    ++state().chips.changes;
}

bool VirtualBoard::plugged() const { return state().plugged; }
void VirtualBoard::setOpenable(bool openable) { state().openable = openable; }

int VirtualBoard::dacCode(int channel) const { return state().chips.dacCodes[channel]; }

bool VirtualBoard::dacSetUp(int chip) const
{
    const bool *seen = state().chips.setUpSeen[chip];
    return seen[0] && seen[1];
}

uint32_t VirtualBoard::controlRegister() const { return state().chips.controlRegister; }

void VirtualBoard::setAdcInput(int channel, double volts)
{
    state().chips.adcInputs[channel] = volts;
    ++state().chips.changes;
}

double VirtualBoard::adcInput(int channel) const { return state().chips.adcInputs[channel]; }
Counters VirtualBoard::counters() const { return state().chips.counters; }
uint8_t VirtualBoard::lineLevels() const { return state().lines(); }

const std::vector<DacWord> &VirtualBoard::dacHistory() const { return state().chips.dacHistory; }
const std::vector<uint32_t> &VirtualBoard::registerHistory() const { return state().chips.registerHistory; }

void VirtualBoard::clearHistory()
{
    state().chips.dacHistory.clear();
    state().chips.registerHistory.clear();
}

void VirtualBoard::setRecording(bool on) { state().recording = on; }
bool VirtualBoard::recording() const { return state().recording; }
void VirtualBoard::record(DriverCall call) { state().calls.push_back(std::move(call)); }
const std::vector<DriverCall> &VirtualBoard::calls() const { return state().calls; }

std::vector<std::vector<uint8_t>> VirtualBoard::writes() const
{
    std::vector<std::vector<uint8_t>> result;
    for (const DriverCall &call : state().calls)
        if (call.kind == DriverCall::Write)
            result.push_back(call.bytes);
    return result;
}

void VirtualBoard::clearCalls() { state().calls.clear(); }
uint64_t VirtualBoard::changeCount() const { return state().chips.changes; }

void VirtualBoard::reset()
{
    State &s = state();
    const uint64_t changes = s.chips.changes;
    s.enabled = false;
    s.plugged = true;
    s.openable = true;
    s.description.clear();
    s.chips = Chips{};
    s.powerOn();
    s.recording = false;
    s.calls.clear();
    s.chips.changes = changes + 1;
}

VirtualBoard &board()
{
    static VirtualBoard instance;
    return instance;
}

void enableFromEnvironment()
{
    static const bool done = [] {
        const char *description = std::getenv("VORX_VIRTUAL_BOARD");
        if (description && *description)
            board().enable(description);
        return true;
    }();
    (void)done;
}

} // namespace vboard

d2xx::Backend &d2xx::virtualBoardBackend()
{
    static vboard::BoardBackend backend;
    return backend;
}
