#include "src/lowlevel.h"

#include <memory>
#include <optional>
#include <vector>

#include "src/app/state.h"
#include "src/board_choice.h"
#include "src/board_guard.h"
#include "src/link_thread.h"
#include "ui/toolkit.h"

int PinState = kPinStateAtStart;
OutputQueueT OutputQueue = {};
FT_HANDLE DeviceHandle = kNoDevice;
uint8_t DacSetUpDone = 0;

namespace
{

constexpr ULONG kBaudRate = 921600;
constexpr UCHAR kDirectionMask = 0xBF; // bit 6 (ADC_DOUT) is the one input
constexpr UCHAR kAsyncBitBang = 1;
constexpr int kNoLinkPins = 255;

// ----- what the link thread does ------------------------------------------

struct Transfer {
    enum Kind : uint8_t { Write, ReadPins, Wait } kind;
    bool live;          // queued while the panels knew of a usable link
    uint32_t offset;    // Write: where its bytes start in the batch
    uint32_t count;     // Write: how many
    double seconds = 0; // Wait
};

struct PinReadRequest {
    size_t first; // index of its first pin read in the batch
    std::function<void(const std::vector<uint8_t> &pins, size_t first)> done;
};

struct TransferBatch {
    std::vector<Transfer> transfers;
    std::vector<uint8_t> bytes;
    std::vector<PinReadRequest> reads;
    size_t pinReads = 0;
    uint32_t targets = 0;
    int control = 0;
};

// The link's end of things, touched only by the link thread (or while it is idle).
struct LinkEnd {
    FT_HANDLE handle = kNoDevice;
    bool failed = false;
    std::vector<FT_DEVICE_LIST_INFO_NODE> devices;
};
LinkEnd Link;

// The panels' knowledge of the link.
BoardIdentity OpenedBoard;
std::vector<FT_DEVICE_LIST_INFO_NODE> ListedDevices;
bool LinkFailed = false;
void (*LinkFailureHandler)() = nullptr;

void reportLinkFailure()
{
    LinkFailed = true;
    OutputQueue.count = 0;
    if (LinkFailureHandler)
        LinkFailureHandler();
}

bool linkUsableHere()
{
    return Link.handle != kNoDevice && !Link.failed;
}

void failHere()
{
    Link.failed = true;
    usblink::complete(reportLinkFailure);
}

// Refills the device list; false, with the list empty, when it cannot be
// read or is empty.
bool readDeviceList()
{
    Link.devices.clear();
    DWORD count = 0;
    if (FT_CreateDeviceInfoList(&count) != FT_OK || count == 0)
        return false;
    Link.devices.assign(count, FT_DEVICE_LIST_INFO_NODE{});
    if (FT_GetDeviceInfoList(Link.devices.data(), &count) != FT_OK || count == 0)
        return false;
    Link.devices.resize(count);
    return true;
}

void writeHere(const uint8_t *bytes, uint32_t count)
{
    DWORD written = 0;
    const FT_STATUS status = FT_Write(Link.handle, const_cast<uint8_t *>(bytes), count, &written);
    if (status != FT_OK || written != count)
        failHere();
}

uint8_t readPinsHere()
{
    UCHAR pins = 0;
    if (FT_GetBitMode(Link.handle, &pins) != FT_OK) {
        failHere();
        return kNoLinkPins;
    }
    return pins;
}

void runBatch(TransferBatch &batch)
{
    std::vector<uint8_t> pins;
    pins.reserve(batch.pinReads);
    for (const Transfer &transfer : batch.transfers) {
        const bool usable = transfer.live && linkUsableHere();
        switch (transfer.kind) {
        case Transfer::Write:
            if (usable)
                writeHere(batch.bytes.data() + transfer.offset, transfer.count);
            break;
        case Transfer::ReadPins:
            pins.push_back(usable ? readPinsHere() : kNoLinkPins);
            break;
        case Transfer::Wait:
            ui::delay(transfer.seconds);
            break;
        }
    }
    if (batch.reads.empty())
        return;
    usblink::complete([reads = std::move(batch.reads), pins = std::move(pins)] {
        for (const PinReadRequest &read : reads)
            read.done(pins, read.first);
    });
}

struct OpenOutcome {
    int opened = 0;
    std::optional<int> chipVariant;
    bool configured = false;
    FT_HANDLE handle = kNoDevice;
    bool failed = false;
    BoardIdentity board;
    std::vector<FT_DEVICE_LIST_INFO_NODE> devices;
};

bool boardListedHere(const std::string &request)
{
    return chooseBoard(Link.devices, request, boardInUseElsewhere) >= 0;
}

// Opens the board the request chooses, configures it and writes the pin state.
OpenOutcome openHere(uint8_t pinState, const std::string &request)
{
    OpenOutcome outcome;
    outcome.handle = Link.handle;
    outcome.failed = Link.failed;
    const bool listed = readDeviceList();
    outcome.devices = Link.devices;
    if (!listed)
        return outcome;
    const int found = chooseBoard(Link.devices, request, boardInUseElsewhere);
    if (found < 0 || !claimBoard(serialNumberOf(Link.devices[found])))
        return outcome;
    if (chooses4271(Link.devices, found, request))
        outcome.chipVariant = 1;
    else if (!request.empty())
        outcome.chipVariant = 0;
    // A stale handle may still claim the device: release it before re-opening.
    if (Link.handle != kNoDevice && Link.handle != nullptr) {
        FT_Close(Link.handle);
        Link.handle = kNoDevice;
    }
    const FT_STATUS opened = FT_Open(found, &Link.handle);
    outcome.handle = Link.handle;
    if (opened != FT_OK || FT_SetBaudRate(Link.handle, kBaudRate) != FT_OK ||
        FT_SetBitMode(Link.handle, kDirectionMask, kAsyncBitBang) != FT_OK)
        return outcome;
    const FT_DEVICE_LIST_INFO_NODE &board = Link.devices[found];
    outcome.board = {descriptionOf(board), serialNumberOf(board)};
    outcome.configured = true;
    Link.failed = false;
    writeHere(&pinState, 1);
    outcome.failed = Link.failed;
    outcome.opened = Link.failed ? 0 : 1;
    return outcome;
}

void adoptOpenOutcome(const OpenOutcome &outcome)
{
    if (outcome.chipVariant)
        ChipVariant = *outcome.chipVariant;
    ListedDevices = outcome.devices;
    DeviceHandle = outcome.handle;
    if (!outcome.configured)
        return;
    OpenedBoard = outcome.board;
    LinkFailed = outcome.failed;
    OutputQueue.count = 0;
}

// ----- what the panels queue ----------------------------------------------

// The batch the current frame or apply is filling.
struct OpenBatch {
    int depth = 0;
    TransferBatch batch;
};
OpenBatch Open;

// Targets a batch loads, for the rule that lets a newer apply replace an older one.
constexpr uint32_t kDacSetUpTarget = 1u << 16;
constexpr uint32_t kRegisterTarget = 1u << 17;
constexpr uint32_t kLinesTarget = 1u << 18;
constexpr uint32_t kDacFrameTarget = 1u << 19;

void submitOpenBatch()
{
    TransferBatch batch = std::move(Open.batch);
    Open.batch = {};
    if (batch.transfers.empty())
        return;
    const usblink::Supersede supersede{batch.control, batch.targets};
    usblink::submit([batch = std::make_shared<TransferBatch>(std::move(batch))] { runBatch(*batch); },
                    supersede);
}

// Everything queued inside one scope goes to the link as one job.
class BatchScope
{
  public:
    explicit BatchScope(uint32_t targets)
    {
        ++Open.depth;
        Open.batch.targets |= targets;
    }
    ~BatchScope()
    {
        if (--Open.depth == 0)
            submitOpenBatch();
    }
    BatchScope(const BatchScope &) = delete;
    BatchScope &operator=(const BatchScope &) = delete;
};

bool linkUsable()
{
    return DeviceHandle != kNoDevice && !LinkFailed;
}

void queueTransfer(Transfer transfer)
{
    Open.batch.transfers.push_back(transfer);
}

void queueWait(double seconds)
{
    queueTransfer({Transfer::Wait, false, 0, 0, seconds});
}

void queueWrite()
{
    const auto offset = static_cast<uint32_t>(Open.batch.bytes.size());
    Open.batch.bytes.insert(Open.batch.bytes.end(), OutputQueue.bytes, OutputQueue.bytes + OutputQueue.count);
    queueTransfer({Transfer::Write, true, offset, static_cast<uint32_t>(OutputQueue.count)});
    OutputQueue.count = 0;
}

// Queues a pin read; gives the index its value will have among the batch's reads.
size_t queuePinRead()
{
    queueTransfer({Transfer::ReadPins, linkUsable(), 0, 0});
    return Open.batch.pinReads++;
}

void setLine(int mask, int high)
{
    PinState = high ? (PinState | mask) : (PinState & ~mask);
}

// Sets the given lines high or low in one state.
void setLines(int highMask, int lowMask)
{
    PinState = (PinState | highMask) & ~lowMask;
}

void loadLine(int mask, int high)
{
    const BatchScope scope(kLinesTarget);
    setLine(mask, high);
    usb_output(1);
}

} // namespace

int usb_aliveQ()
{
    return readDeviceList() && boardListedHere(requestedBoard()) ? 1 : 0;
}

int usb_openBoardListedQ()
{
    if (Link.handle == kNoDevice || Link.handle == nullptr)
        return 0;
    const auto held = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(Link.handle));
    for (const FT_DEVICE_LIST_INFO_NODE &node : Link.devices)
        if ((node.Flags & FT_FLAGS_OPENED) && node.ftHandle == held)
            return 1;
    return 0;
}

void requestBoardCheck(std::function<void(int listed, int openListed)> done)
{
    usblink::submit([done = std::move(done), request = requestedBoard()] {
        const int listed = readDeviceList() && boardListedHere(request) ? 1 : 0;
        const int openListed = usb_openBoardListedQ();
        usblink::complete([done, listed, openListed, devices = Link.devices] {
            ListedDevices = devices;
            done(listed, openListed);
        });
    });
}

void requestBoardOpen(std::function<void(int opened)> done)
{
    const auto pinState = static_cast<uint8_t>(PinState & 0xFF);
    usblink::submit([done = std::move(done), pinState, request = requestedBoard()] {
        const OpenOutcome outcome = openHere(pinState, request);
        usblink::complete([done, outcome] {
            adoptOpenOutcome(outcome);
            done(outcome.opened);
        });
    });
}

int init_usb()
{
    int result = 0;
    requestBoardOpen([&result](int opened) { result = opened; });
    usblink::settle();
    return result;
}

int usb_linkFailedQ()
{
    return LinkFailed ? 1 : 0;
}

void setLinkFailureHandler(void (*handler)())
{
    LinkFailureHandler = handler;
}

const BoardIdentity &openedBoard()
{
    return OpenedBoard;
}

const std::vector<FT_DEVICE_LIST_INFO_NODE> &deviceList()
{
    return ListedDevices;
}

void closeUsb()
{
    DeviceHandle = nullptr;
    usblink::submit([] { Link.handle = nullptr; });
}

void usb_output(int flush)
{
    if (!linkUsable())
        return;
    const BatchScope scope(Open.depth == 0 ? kLinesTarget : 0);
    OutputQueue.bytes[OutputQueue.count++] = static_cast<uint8_t>(PinState & 0xFF);
    if (flush || OutputQueue.count == kOutputQueueSize)
        queueWrite();
}

void usb_input(std::function<void(int pins)> done)
{
    const BatchScope scope(Open.depth == 0 ? kLinesTarget : 0);
    const size_t index = queuePinRead();
    Open.batch.reads.push_back({index, [done = std::move(done)](const std::vector<uint8_t> &pins,
                                                                size_t first) { done(pins[first]); }});
}

ControlApply::ControlApply(int control)
{
    if (Open.depth++ == 0)
        Open.batch.control = control;
}

ControlApply::~ControlApply()
{
    if (--Open.depth == 0)
        submitOpenBatch();
}

void bit_load_sda(int v)
{
    loadLine(PIN_SDA, v);
}
void bit_load_sclk(int v)
{
    loadLine(PIN_SCLK, v);
}
void bit_load_sen(int v)
{
    loadLine(PIN_SEN, v);
}
void bit_load_idle(int v)
{
    loadLine(PIN_ADC_DOUT, !v);
}
void bit_load_LED(int v)
{
    loadLine(PIN_LED, v);
}

// The register takes SDA on rising clock edges while SEN is low, least
// significant bit first; SDA carries the complement of each bit.
void bit_load_ampreg(unsigned word)
{
    const BatchScope scope(kRegisterTarget);
    setLines(PIN_SEN | PIN_SCLK, 0);
    usb_output(1);
    setLine(PIN_SEN, 0);
    usb_output(1);
    for (int bit = 0; bit < 32; ++bit) {
        setLine(PIN_SCLK, 0);
        setLine(PIN_SDA, !((word >> bit) & 1));
        usb_output(1);
        setLine(PIN_SCLK, 1);
        usb_output(1);
    }
    loadLine(PIN_SCLK, 0);
    loadLine(PIN_SEN, 1);
    loadLine(PIN_SCLK, 1);
}

namespace
{

// The DAC samples SDA on falling clock edges. Its select falls with the
// rising edge of bit 15 and rises again with the rising edge of bit 0; an
// extra clock pulse with SDA low ends the frame.
void loadDacFrame(int chip, unsigned word)
{
    const int select = chip == 0 ? PIN_DAC0_CS : PIN_DAC1_CS;
    auto state = [select](bool selectHigh, bool sclkHigh, bool sdaHigh, int flush) {
        setLine(select, selectHigh);
        setLine(PIN_SCLK, sclkHigh);
        setLine(PIN_SDA, sdaHigh);
        usb_output(flush);
    };
    state(true, true, false, 0);
    state(true, false, false, 0);
    for (int bit = 15; bit >= 1; --bit) {
        const bool data = (word >> bit) & 1;
        state(false, true, data, 0);
        state(false, false, data, 0);
    }
    const bool last = word & 1;
    state(true, true, last, 0);
    state(true, false, last, 0);
    state(true, true, false, 0);
    state(true, false, false, 1);
}

} // namespace

void dac_write(int channel, int code, int force)
{
    static constexpr unsigned kSetUpWords[] = {0x8004, 0x900F};
    if (code > 4095)
        code = 4095;
    if (code < 0)
        code = 0;
    const BatchScope scope(channel >= 0 && channel < 16 ? 1u << channel : kDacFrameTarget);
    if (DacSetUpDone != 1 || force) {
        const BatchScope setUp(kDacSetUpTarget);
        DacSetUpDone = 1;
        for (int chip = 0; chip < 2; ++chip)
            for (unsigned word : kSetUpWords)
                loadDacFrame(chip, word);
    }
    const int chip = channel > 7 ? 1 : 0;
    loadDacFrame(chip, static_cast<unsigned>(code + (channel % 8) * 4096));
}

void bit_load_dac(int chip, unsigned word)
{
    const BatchScope scope(kDacFrameTarget);
    loadDacFrame(chip, word);
}

namespace
{

constexpr double kAdcVoltsPerCount = 0.00025;
constexpr double kSelectWait = 0.01;
constexpr double kConversionWait = 0.02;
constexpr int kAdcResultBits = 14;

uint8_t adcControlByte(int channel)
{
    switch (channel) {
    case 1:
        return 0xCE;
    case 2:
        return 0x9E;
    case 3:
        return 0xDE;
    default:
        return 0x8E;
    }
}

void adcClock(bool high, int flush)
{
    setLine(PIN_SCLK, high);
    usb_output(flush);
}

} // namespace

void adc_read(int channel, std::function<void(int raw, double value)> done)
{
    const BatchScope scope(0);
    setLines(PIN_SDA | PIN_SCLK | PIN_ADC_CS, 0);
    usb_output(0);
    setLines(0, PIN_SDA | PIN_SCLK);
    usb_output(0);
    setLine(PIN_ADC_CS, 0);
    usb_output(1);
    queueWait(kSelectWait);

    const uint8_t control = adcControlByte(channel);
    for (int bit = 7; bit >= 0; --bit) {
        setLine(PIN_SCLK, 0);
        setLine(PIN_SDA, (control >> bit) & 1);
        usb_output(0);
        adcClock(true, 0);
    }
    adcClock(false, 1);
    queueWait(kConversionWait);

    adcClock(true, 0);
    adcClock(false, 0);
    adcClock(true, 0);
    adcClock(false, 1);

    size_t first = 0;
    for (int i = 0; i < kAdcResultBits; ++i) {
        const size_t index = queuePinRead();
        if (i == 0)
            first = index;
        adcClock(true, 0);
        adcClock(true, 0);
        adcClock(false, 0);
        adcClock(false, 1);
    }
    setLines(PIN_SDA | PIN_SCLK | PIN_ADC_CS, 0);
    usb_output(1);
    Open.batch.reads.push_back({first, [done = std::move(done)](const std::vector<uint8_t> &pins, size_t at) {
                                    int result = 0;
                                    for (int i = 0; i < kAdcResultBits; ++i)
                                        result = result * 2 + ((pins[at + i] & PIN_ADC_DOUT) ? 1 : 0);
                                    done(result, result * kAdcVoltsPerCount);
                                }});
}

void resetLowlevel()
{
    usblink::settle();
    PinState = kPinStateAtStart;
    OutputQueue.count = 0;
    DeviceHandle = kNoDevice;
    DacSetUpDone = 0;
    OpenedBoard = {};
    ListedDevices.clear();
    LinkFailed = false;
    LinkFailureHandler = nullptr;
    Link = {};
    Open = {};
}
