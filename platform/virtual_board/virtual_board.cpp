#include "platform/virtual_board/virtual_board.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>

namespace vboard
{
struct BoardState {
    bool enabled = false;
    bool plugged = true;
    bool openable = true;
    std::string description;
    std::string serialNumber;
    BoardModel model;
    uint64_t session = 0;                  // the open device; 0 when not open
    std::optional<uint32_t> writeCutAfter; // bytes the next write hands the board before the plug is pulled

    bool listed() const { return enabled && plugged; }

    void powerOn()
    {
        model.powerOn();
        session = 0;
    }
};

namespace
{

// The record of driver calls, shared by all boards.
struct Record {
    bool on = false;
    std::vector<DriverCall> calls;
};

std::array<BoardState, kMaxBoards> &states()
{
    static std::array<BoardState, kMaxBoards> s;
    return s;
}

Record &record()
{
    static Record r;
    return r;
}

// Sessions are numbered across the boards, so that each names one board.
uint64_t lastSession = 0;
// The place of the board opened last.
size_t placeInUse = 0;

// The link thread drives the boards while the user-interface thread shows them
// and pulls their plugs: every entry point holds the boards for its whole call.
struct Hold {
    static std::recursive_mutex &mutex()
    {
        static std::recursive_mutex m;
        return m;
    }
    std::lock_guard<std::recursive_mutex> guard{mutex()};
};

std::string defaultSerialNumber(size_t place)
{
    return "VB00000" + std::to_string(place + 1);
}

// The board open as this device; nullptr when none is.
BoardState *openAs(d2xx::DeviceId device)
{
    for (BoardState &s : states())
        if (s.listed() && s.session != 0 && device == s.session)
            return &s;
    return nullptr;
}

std::vector<BoardState *> listedBoards()
{
    std::vector<BoardState *> listed;
    for (BoardState &s : states())
        if (s.listed())
            listed.push_back(&s);
    return listed;
}

class BoardBackend final : public d2xx::Backend
{
  public:
    std::vector<d2xx::ListedDevice> list() override
    {
        const Hold hold;
        std::vector<d2xx::ListedDevice> devices;
        for (const BoardState *s : listedBoards())
            devices.push_back(
                d2xx::ListedDevice{s->description, s->serialNumber, 0, 0x04036001, 0, s->session});
        return devices;
    }

    FT_STATUS open(int index, d2xx::DeviceId *device) override
    {
        const Hold hold;
        const std::vector<BoardState *> listed = listedBoards();
        if (index < 0 || index >= static_cast<int>(listed.size()))
            return FT_DEVICE_NOT_FOUND;
        BoardState &s = *listed[index];
        if (!s.openable)
            return FT_DEVICE_NOT_OPENED;
        s.session = ++lastSession;
        placeInUse = static_cast<size_t>(&s - states().data());
        *device = s.session;
        return FT_OK;
    }

    FT_STATUS close(d2xx::DeviceId device) override
    {
        const Hold hold;
        BoardState *s = openAs(device);
        if (!s)
            return FT_DEVICE_NOT_FOUND;
        s->session = 0;
        return FT_OK;
    }

    FT_STATUS setBaudRate(d2xx::DeviceId device, uint32_t rate) override
    {
        const Hold hold;
        if (!openAs(device))
            return FT_IO_ERROR;
        return rate == 0 ? FT_INVALID_BAUD_RATE : FT_OK;
    }

    FT_STATUS setBitMode(d2xx::DeviceId device, uint8_t mask, uint8_t mode) override
    {
        const Hold hold;
        BoardState *s = openAs(device);
        if (!s)
            return FT_IO_ERROR;
        s->model.setBitMode(mask, mode);
        return FT_OK;
    }

    FT_STATUS getBitMode(d2xx::DeviceId device, uint8_t *pins) override
    {
        const Hold hold;
        const BoardState *s = openAs(device);
        if (!s)
            return FT_IO_ERROR;
        *pins = s->model.lines();
        return FT_OK;
    }

    FT_STATUS write(d2xx::DeviceId device, const uint8_t *bytes, uint32_t count, uint32_t *written) override
    {
        const Hold hold;
        BoardState *s = openAs(device);
        if (!s)
            return FT_IO_ERROR;
        if (s->writeCutAfter)
            return writeCutShort(*s, bytes, count);
        s->model.write(bytes, count);
        *written = count;
        return FT_OK;
    }

  private:
    // The board takes the first bytes, then its plug is pulled: the write fails.
    static FT_STATUS writeCutShort(BoardState &s, const uint8_t *bytes, uint32_t count)
    {
        s.model.write(bytes, std::min(count, *s.writeCutAfter));
        s.writeCutAfter.reset();
        s.plugged = false;
        s.session = 0;
        s.model.touch();
        return FT_IO_ERROR;
    }
};

// Keeps each call in the record while recording is on; a write's bytes are
// copied only then.
class CallRecorder final : public d2xx::CallObserver
{
  public:
    void called(DriverCall::Kind kind, FT_STATUS status, uint32_t arg,
                std::span<const uint8_t> bytes) override
    {
        const Hold hold;
        Record &r = record();
        if (r.on)
            r.calls.push_back(DriverCall{kind, status, arg, {bytes.begin(), bytes.end()}});
    }
};

} // namespace

void VirtualBoard::enable(const std::string &description)
{
    const Hold hold;
    enable(description, defaultSerialNumber(place_));
}

void VirtualBoard::enable(const std::string &description, const std::string &serialNumber)
{
    const Hold hold;
    BoardState &s = state();
    s.description = description;
    s.serialNumber = serialNumber;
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

bool VirtualBoard::enabled() const
{
    const Hold hold;
    return state().enabled;
}
std::string VirtualBoard::description() const
{
    const Hold hold;
    return state().description;
}

void VirtualBoard::setDescription(const std::string &description)
{
    const Hold hold;
    state().description = description;
    state().model.touch();
}

void VirtualBoard::plug()
{
    const Hold hold;
    BoardState &s = state();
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

bool VirtualBoard::plugged() const
{
    const Hold hold;
    return state().plugged;
}
void VirtualBoard::cutNextWrite(uint32_t bytes)
{
    const Hold hold;
    state().writeCutAfter = bytes;
}
void VirtualBoard::setOpenable(bool openable)
{
    const Hold hold;
    state().openable = openable;
}

int VirtualBoard::dacCode(int channel) const
{
    const Hold hold;
    return state().model.dacCode(channel);
}
bool VirtualBoard::dacSetUp(int chip) const
{
    const Hold hold;
    return state().model.dacSetUp(chip);
}
std::optional<int> VirtualBoard::dacOutput(int channel) const
{
    const Hold hold;
    return state().model.dacOutput(channel);
}
uint32_t VirtualBoard::controlRegister() const
{
    const Hold hold;
    return state().model.controlRegister();
}
void VirtualBoard::setAdcInput(int channel, double volts)
{
    const Hold hold;
    state().model.setAdcInput(channel, volts);
}
double VirtualBoard::adcInput(int channel) const
{
    const Hold hold;
    return state().model.adcInput(channel);
}
Counters VirtualBoard::counters() const
{
    const Hold hold;
    return state().model.counters();
}
uint8_t VirtualBoard::lineLevels() const
{
    const Hold hold;
    return state().model.lines();
}
uint8_t VirtualBoard::bitMode() const
{
    const Hold hold;
    return state().model.mode();
}
uint8_t VirtualBoard::outputMask() const
{
    const Hold hold;
    return state().model.outputMask();
}
const std::vector<DacWord> &VirtualBoard::dacHistory() const
{
    const Hold hold;
    return state().model.dacHistory();
}
const std::vector<uint32_t> &VirtualBoard::registerHistory() const
{
    const Hold hold;
    return state().model.registerHistory();
}
void VirtualBoard::clearHistory()
{
    const Hold hold;
    state().model.clearHistory();
}

void VirtualBoard::setRecording(bool on)
{
    const Hold hold;
    vboard::record().on = on;
}
bool VirtualBoard::recording() const
{
    const Hold hold;
    return vboard::record().on;
}
const std::vector<DriverCall> &VirtualBoard::calls() const
{
    const Hold hold;
    return vboard::record().calls;
}

std::vector<std::vector<uint8_t>> VirtualBoard::writes() const
{
    const Hold hold;
    std::vector<std::vector<uint8_t>> result;
    for (const DriverCall &call : vboard::record().calls)
        if (call.kind == DriverCall::Write)
            result.push_back(call.bytes);
    return result;
}

void VirtualBoard::clearCalls()
{
    const Hold hold;
    vboard::record().calls.clear();
}
uint64_t VirtualBoard::changeCount() const
{
    const Hold hold;
    return state().model.changeCount();
}

void VirtualBoard::reset()
{
    const Hold hold;
    BoardState &s = state();
    s.enabled = false;
    s.plugged = true;
    s.openable = true;
    s.description.clear();
    s.serialNumber.clear();
    s.model.reset();
    s.session = 0;
    s.writeCutAfter.reset();
    if (place_ == 0)
        vboard::record() = {};
}

std::string VirtualBoard::serialNumber() const
{
    const Hold hold;
    return state().serialNumber;
}

BoardState &VirtualBoard::state() const
{
    return states()[place_];
}

VirtualBoard &board(size_t place)
{
    static std::array<VirtualBoard, kMaxBoards> instances = [] {
        std::array<VirtualBoard, kMaxBoards> boards;
        for (size_t i = 0; i < kMaxBoards; ++i)
            boards[i].place_ = i;
        return boards;
    }();
    return instances.at(place);
}

VirtualBoard &boardInUse()
{
    const Hold hold;
    return board(placeInUse);
}

void resetBoards()
{
    const Hold hold;
    for (size_t i = 0; i < kMaxBoards; ++i)
        board(i).reset();
    placeInUse = 0;
}

bool isVirtual(const std::string &serialNumber)
{
    const Hold hold;
    for (const BoardState *s : listedBoards())
        if (s->serialNumber == serialNumber)
            return true;
    return false;
}

void enableBoards(const std::vector<BoardEntry> &entries)
{
    const Hold hold;
    for (size_t i = 0; i < entries.size(); ++i)
        board(i).enable(entries[i].description, entries[i].serialNumber);
}

d2xx::Backend &backend()
{
    static BoardBackend boards;
    return boards;
}

d2xx::CallObserver &callRecorder()
{
    static CallRecorder recorder;
    return recorder;
}

} // namespace vboard
