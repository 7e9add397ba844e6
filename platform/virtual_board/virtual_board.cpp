#include "platform/virtual_board/virtual_board.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "platform/d2xx/backend.h"

namespace vboard {
namespace {

struct State {
    bool enabled = false;
    bool plugged = true;
    bool openable = true;
    std::string description;
    BoardModel model;
    uint64_t session = 0; // the open device; 0 when not open
    uint64_t lastSession = 0;
    bool recording = false;
    std::vector<DriverCall> calls;
    std::optional<uint32_t> writeCutAfter; // bytes the next write hands the board before the plug is pulled

    bool listed() const { return enabled && plugged; }

    void powerOn()
    {
        model.powerOn();
        session = 0;
    }
};

State &state()
{
    static State s;
    return s;
}

// The link thread drives the board while the user-interface thread shows it
// and pulls its plug: every entry point holds the board for its whole call.
struct Hold {
    static std::recursive_mutex &mutex()
    {
        static std::recursive_mutex m;
        return m;
    }
    std::lock_guard<std::recursive_mutex> guard{mutex()};
};

bool isOpen(d2xx::DeviceId device)
{
    const State &s = state();
    return s.listed() && s.session != 0 && device == s.session;
}

class BoardBackend final : public d2xx::Backend {
public:
    std::vector<d2xx::ListedDevice> list() override
    {
        const Hold hold;
        if (!state().listed())
            return {};
        return {d2xx::ListedDevice{state().description, kSerialNumber, 0, 0x04036001, 0, state().session}};
    }

    FT_STATUS open(int index, d2xx::DeviceId *device) override
    {
        const Hold hold;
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
        const Hold hold;
        if (!isOpen(device))
            return FT_DEVICE_NOT_FOUND;
        state().session = 0;
        return FT_OK;
    }

    FT_STATUS setBaudRate(d2xx::DeviceId device, uint32_t rate) override
    {
        const Hold hold;
        if (!isOpen(device))
            return FT_IO_ERROR;
        return rate == 0 ? FT_INVALID_BAUD_RATE : FT_OK;
    }

    FT_STATUS setBitMode(d2xx::DeviceId device, uint8_t mask, uint8_t mode) override
    {
        const Hold hold;
        if (!isOpen(device))
            return FT_IO_ERROR;
        state().model.setBitMode(mask, mode);
        return FT_OK;
    }

    FT_STATUS getBitMode(d2xx::DeviceId device, uint8_t *pins) override
    {
        const Hold hold;
        if (!isOpen(device))
            return FT_IO_ERROR;
        *pins = state().model.lines();
        return FT_OK;
    }

    FT_STATUS write(d2xx::DeviceId device, const uint8_t *bytes, uint32_t count, uint32_t *written) override
    {
        const Hold hold;
        State &s = state();
        if (!isOpen(device))
            return FT_IO_ERROR;
        if (s.writeCutAfter)
            return writeCutShort(bytes, count);
        s.model.write(bytes, count);
        *written = count;
        return FT_OK;
    }

  private:
    // The board takes the first bytes, then its plug is pulled: the write fails.
    static FT_STATUS writeCutShort(const uint8_t *bytes, uint32_t count)
    {
        State &s = state();
        s.model.write(bytes, std::min(count, *s.writeCutAfter));
        s.writeCutAfter.reset();
        board().unplug();
        return FT_IO_ERROR;
    }
};

} // namespace

void VirtualBoard::enable(const std::string &description)
{
    const Hold hold;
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
    const Hold hold;
    state().enabled = false;
    state().session = 0;
    state().model.touch();
}

bool VirtualBoard::enabled() const { const Hold hold; return state().enabled; }
std::string VirtualBoard::description() const { const Hold hold; return state().description; }

void VirtualBoard::setDescription(const std::string &description)
{
    const Hold hold;
    state().description = description;
    state().model.touch();
}

void VirtualBoard::plug()
{
    const Hold hold;
    State &s = state();
    if (s.plugged)
        return;
    s.plugged = true;
    s.powerOn();
}

void VirtualBoard::unplug()
{
    const Hold hold;
    state().plugged = false;
    state().session = 0;
    state().writeCutAfter.reset();
    state().model.touch();
}

bool VirtualBoard::plugged() const { const Hold hold; return state().plugged; }
void VirtualBoard::cutNextWrite(uint32_t bytes) { const Hold hold; state().writeCutAfter = bytes; }
void VirtualBoard::setOpenable(bool openable) { const Hold hold; state().openable = openable; }

int VirtualBoard::dacCode(int channel) const { const Hold hold; return state().model.dacCode(channel); }
bool VirtualBoard::dacSetUp(int chip) const { const Hold hold; return state().model.dacSetUp(chip); }
std::optional<int> VirtualBoard::dacOutput(int channel) const { const Hold hold; return state().model.dacOutput(channel); }
uint32_t VirtualBoard::controlRegister() const { const Hold hold; return state().model.controlRegister(); }
void VirtualBoard::setAdcInput(int channel, double volts) { const Hold hold; state().model.setAdcInput(channel, volts); }
double VirtualBoard::adcInput(int channel) const { const Hold hold; return state().model.adcInput(channel); }
Counters VirtualBoard::counters() const { const Hold hold; return state().model.counters(); }
uint8_t VirtualBoard::lineLevels() const { const Hold hold; return state().model.lines(); }
uint8_t VirtualBoard::bitMode() const { const Hold hold; return state().model.mode(); }
uint8_t VirtualBoard::outputMask() const { const Hold hold; return state().model.outputMask(); }
const std::vector<DacWord> &VirtualBoard::dacHistory() const { const Hold hold; return state().model.dacHistory(); }
const std::vector<uint32_t> &VirtualBoard::registerHistory() const { const Hold hold; return state().model.registerHistory(); }
void VirtualBoard::clearHistory() { const Hold hold; state().model.clearHistory(); }

void VirtualBoard::setRecording(bool on) { const Hold hold; state().recording = on; }
bool VirtualBoard::recording() const { const Hold hold; return state().recording; }
void VirtualBoard::record(DriverCall call) { const Hold hold; state().calls.push_back(std::move(call)); }
const std::vector<DriverCall> &VirtualBoard::calls() const { const Hold hold; return state().calls; }

std::vector<std::vector<uint8_t>> VirtualBoard::writes() const
{
    const Hold hold;
    std::vector<std::vector<uint8_t>> result;
    for (const DriverCall &call : state().calls)
        if (call.kind == DriverCall::Write)
            result.push_back(call.bytes);
    return result;
}

void VirtualBoard::clearCalls() { const Hold hold; state().calls.clear(); }
uint64_t VirtualBoard::changeCount() const { const Hold hold; return state().model.changeCount(); }

void VirtualBoard::reset()
{
    const Hold hold;
    State &s = state();
    s.enabled = false;
    s.plugged = true;
    s.openable = true;
    s.description.clear();
    s.model.reset();
    s.session = 0;
    s.recording = false;
    s.calls.clear();
    s.writeCutAfter.reset();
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
