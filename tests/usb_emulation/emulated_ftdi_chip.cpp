#include "tests/usb_emulation/emulated_ftdi_chip.h"

#include <algorithm>

#include "tests/usb_emulation/ftdi_requests.h"

namespace usbemu
{
namespace
{

constexpr uint8_t kDescriptorTypeDevice = 1;
constexpr uint8_t kDescriptorTypeConfiguration = 2;
constexpr uint8_t kDescriptorTypeString = 3;
constexpr uint8_t kBitModeMaskBits = 0xFF;
constexpr int kBitModeShift = 8;
constexpr uint8_t kErasedEepromByte = 0xFF;

// The reply the host asked for, cut to the length of its request.
void reply(std::vector<uint8_t> &data, const ControlSetup &setup, std::vector<uint8_t> bytes)
{
    bytes.resize(std::min<size_t>(bytes.size(), setup.length));
    data = std::move(bytes);
}

} // namespace

EmulatedFtdiChip::EmulatedFtdiChip(ChipStrings strings) : strings_(std::move(strings)) {}

void EmulatedFtdiChip::keepUsbTime(bool keep)
{
    std::lock_guard lock(mutex_);
    keepsUsbTime_ = keep;
}

bool EmulatedFtdiChip::keepsUsbTime() const
{
    std::lock_guard lock(mutex_);
    return keepsUsbTime_;
}

TransferResult EmulatedFtdiChip::control(const ControlSetup &setup, std::vector<uint8_t> &data,
                                         Nanoseconds at)
{
    std::lock_guard lock(mutex_);
    clockOutUntil(at);
    if (const auto failed = failure())
        return *failed;
    if ((setup.requestType & kRequestTypeMask) == kRequestTypeVendor)
        return vendorRequest(setup, data);
    return standardRequest(setup, data);
}

// Off the bus, or in an error burst. Called under the lock.
std::optional<TransferResult> EmulatedFtdiChip::failure()
{
    if (gone_)
        return TransferResult::Gone;
    if (!failTransfers_)
        return std::nullopt;
    const TransferResult result =
        nextFailureIsProtocolError_ ? TransferResult::ProtocolError : TransferResult::NoResponse;
    nextFailureIsProtocolError_ = !nextFailureIsProtocolError_;
    return result;
}

TransferResult EmulatedFtdiChip::standardRequest(const ControlSetup &setup, std::vector<uint8_t> &data)
{
    switch (setup.request) {
    case kGetDescriptor: {
        const uint8_t type = static_cast<uint8_t>(setup.value >> 8);
        const uint8_t index = static_cast<uint8_t>(setup.value & 0xFF);
        if (type == kDescriptorTypeDevice)
            reply(data, setup, deviceDescriptor());
        else if (type == kDescriptorTypeConfiguration)
            reply(data, setup, configurationDescriptor());
        else if (type == kDescriptorTypeString && index <= kStringSerial)
            reply(data, setup, stringDescriptor(index, strings_));
        else
            return TransferResult::Stalled;
        return TransferResult::Done;
    }
    case kGetStatus:
        reply(data, setup, {0, 0});
        return TransferResult::Done;
    case kGetConfiguration:
        reply(data, setup, {1});
        return TransferResult::Done;
    case kSetConfiguration:
    case kSetInterface:
        data.clear();
        return TransferResult::Done;
    default:
        return TransferResult::Stalled;
    }
}

TransferResult EmulatedFtdiChip::vendorRequest(const ControlSetup &setup, std::vector<uint8_t> &data)
{
    const bool stalled =
        std::any_of(stalledRequests_.begin(), stalledRequests_.end(), [&setup](const auto &stall) {
            return stall.request == setup.request && (!stall.value || *stall.value == setup.value);
        });
    if (stalled)
        return TransferResult::Stalled;
    switch (setup.request) {
    case kFtdiReset:
    case kFtdiModemControl:
    case kFtdiSetFlowControl:
    case kFtdiSetData:
    case kFtdiSetEventChar:
    case kFtdiSetErrorChar:
        data.clear();
        return TransferResult::Done;
    case kFtdiSetBaudRate:
        divisor_ = BaudDivisor{setup.value, setup.index};
        data.clear();
        return TransferResult::Done;
    case kFtdiSetLatencyTimer:
        latency_ = static_cast<uint8_t>(setup.value & 0xFF);
        data.clear();
        return TransferResult::Done;
    case kFtdiGetLatencyTimer:
        reply(data, setup, {latency_});
        return TransferResult::Done;
    case kFtdiSetBitMode: {
        const uint8_t mask = static_cast<uint8_t>(setup.value & kBitModeMaskBits);
        board_.setBitMode(mask, static_cast<uint8_t>(setup.value >> kBitModeShift));
        if (monitor_)
            monitor_->bitModeSet(mask);
        data.clear();
        return TransferResult::Done;
    }
    case kFtdiReadPins: {
        const uint8_t pins = board_.lines();
        if (monitor_)
            monitor_->pinsRead(pins);
        reply(data, setup, {pins});
        return TransferResult::Done;
    }
    case kFtdiPollModemStatus:
        reply(data, setup, {kModemStatus[0], kModemStatus[1]});
        return TransferResult::Done;
    case kFtdiReadEeprom:
        reply(data, setup, {kErasedEepromByte, kErasedEepromByte});
        return TransferResult::Done;
    default:
        return TransferResult::Stalled;
    }
}

TransferResult EmulatedFtdiChip::bulkOut(const uint8_t *bytes, uint32_t count, uint32_t *taken,
                                         Nanoseconds at)
{
    std::lock_guard lock(mutex_);
    clockOutUntil(at);
    *taken = 0;
    if (const auto failed = failure())
        return *failed;
    if (stallBulkOut_)
        return TransferResult::Stalled;
    uint32_t accepted = count;
    if (leaveAfterBytes_)
        accepted = std::min(count, *leaveAfterBytes_);
    clockOut(bytes, accepted, at);
    // What is due by now reaches the board now, not at the next request: the
    // board's chips time what they see by the bus clock (the ADC its
    // conversion), which must not find a wait of the program's squeezed away.
    clockOutUntil(usbNow());
    *taken = accepted;
    if (leaveAfterBytes_) {
        leaveAfterBytes_.reset();
        gone_ = true;
        return TransferResult::Gone;
    }
    return TransferResult::Done;
}

// Keeping USB time, the bytes wait for their ticks; otherwise they reach the
// lines now. Called under the lock.
void EmulatedFtdiChip::clockOut(const uint8_t *bytes, uint32_t count, Nanoseconds at)
{
    if (!keepsUsbTime_) {
        board_.write(bytes, count);
        if (monitor_)
            monitor_->written(bytes, count);
        return;
    }
    const double rate = bitBangByteRate(divisor_);
    const Nanoseconds start = std::max(at, nextByteAt_);
    for (uint32_t i = 0; i < count; ++i)
        unclocked_.push_back({bitBangByteTime(start, i, rate), bytes[i]});
    nextByteAt_ = bitBangByteTime(start, count, rate);
}

// The bytes whose tick has come by `time` go to the lines. Called under the lock.
void EmulatedFtdiChip::clockOutUntil(Nanoseconds time)
{
    std::vector<uint8_t> due;
    while (!unclocked_.empty() && unclocked_.front().at <= time) {
        due.push_back(unclocked_.front().byte);
        unclocked_.pop_front();
    }
    const auto count = static_cast<uint32_t>(due.size());
    board_.write(due.data(), count);
    if (monitor_ && count > 0)
        monitor_->written(due.data(), count);
}

TransferResult EmulatedFtdiChip::bulkIn(uint32_t maxLength, std::vector<uint8_t> &data)
{
    std::lock_guard lock(mutex_);
    if (const auto failed = failure())
        return *failed;
    data.assign(std::begin(kModemStatus), std::end(kModemStatus));
    data.resize(std::min<size_t>(data.size(), maxLength));
    return TransferResult::Done;
}

void EmulatedFtdiChip::interfaceClaimed()
{
    std::lock_guard lock(mutex_);
    if (monitor_)
        monitor_->opened(strings_.description);
}

void EmulatedFtdiChip::interfaceReleased()
{
    std::lock_guard lock(mutex_);
    if (monitor_)
        monitor_->closed();
}

std::optional<BaudDivisor> EmulatedFtdiChip::baudDivisor() const
{
    std::lock_guard lock(mutex_);
    return divisor_;
}

uint8_t EmulatedFtdiChip::bitMask() const
{
    std::lock_guard lock(mutex_);
    return board_.outputMask();
}

uint8_t EmulatedFtdiChip::bitMode() const
{
    std::lock_guard lock(mutex_);
    return board_.mode();
}

void EmulatedFtdiChip::withBoard(const std::function<void(vboard::BoardModel &)> &use)
{
    std::lock_guard lock(mutex_);
    clockOutUntil(usbNow());
    use(board_);
}

void EmulatedFtdiChip::setAdcInput(int channel, double volts)
{
    withBoard([&](vboard::BoardModel &board) { board.setAdcInput(channel, volts); });
}

void EmulatedFtdiChip::logTo(std::FILE *log, std::FILE *vcd)
{
    std::lock_guard lock(mutex_);
    monitor_ = bus::recordingMonitor(log, vcd);
}

void EmulatedFtdiChip::stallRequest(uint8_t request, std::optional<uint16_t> value)
{
    std::lock_guard lock(mutex_);
    stalledRequests_.push_back({request, value});
}

void EmulatedFtdiChip::stallBulkOut(bool stall)
{
    std::lock_guard lock(mutex_);
    stallBulkOut_ = stall;
}

void EmulatedFtdiChip::leaveBusDuringWrite(uint32_t afterBytes)
{
    std::lock_guard lock(mutex_);
    leaveAfterBytes_ = afterBytes;
}

void EmulatedFtdiChip::setGone(bool gone)
{
    std::lock_guard lock(mutex_);
    gone_ = gone;
}

bool EmulatedFtdiChip::gone() const
{
    std::lock_guard lock(mutex_);
    return gone_;
}

void EmulatedFtdiChip::failTransfers(bool fail)
{
    std::lock_guard lock(mutex_);
    failTransfers_ = fail;
}

void EmulatedFtdiChip::setAnswering(bool answering)
{
    std::lock_guard lock(mutex_);
    answering_ = answering;
}

bool EmulatedFtdiChip::answering() const
{
    std::lock_guard lock(mutex_);
    return answering_;
}

void EmulatedFtdiChip::powerOn()
{
    std::lock_guard lock(mutex_);
    board_.powerOn();
    divisor_.reset();
    unclocked_.clear();
    nextByteAt_ = Nanoseconds{};
    latency_ = kPowerOnLatencyMs;
    gone_ = false;
    failTransfers_ = false;
    answering_ = true;
    leaveAfterBytes_.reset();
}

void EmulatedFtdiChip::setClaimedElsewhere(bool claimed)
{
    std::lock_guard lock(mutex_);
    claimedElsewhere_ = claimed;
}

bool EmulatedFtdiChip::claimedElsewhere() const
{
    std::lock_guard lock(mutex_);
    return claimedElsewhere_;
}

} // namespace usbemu
