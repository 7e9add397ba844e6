#include "src/lowlevel.h"

#include <algorithm>

#include "src/app/state.h"
#include "src/board_guard.h"
#include "src/link/frames.h"
#include "src/link/link_client.h"
#include "src/link/link_end.h"
#include "src/link_thread.h"

int PinState = kPinStateAtStart;
OutputQueueT OutputQueue = {};
FT_HANDLE DeviceHandle = kNoDevice;
uint8_t DacSetUpDone = 0;

namespace
{

constexpr int kDacChannels = 16;
constexpr int kFullScale = 4095;

// The codes last handed to the DACs, for a replay that gives the board back
// exactly what it held; the idle pattern until then.
struct SentCodes {
    int codes[kDacChannels] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kFullScale};
};
SentCodes Sent;

bool linkUsable()
{
    return DeviceHandle != kNoDevice && !usblink::linkFailed();
}

void flushOutputQueue()
{
    usblink::queueWrite(OutputQueue.bytes, OutputQueue.count);
    OutputQueue.count = 0;
}

// Queues one pin state; a flush, or a full queue, ends a write there.
void outputPins(uint8_t pins, bool flush)
{
    if (!linkUsable())
        return;
    const usblink::BatchScope scope(usblink::batchOpen() ? 0 : usblink::kLinesTarget);
    OutputQueue.bytes[OutputQueue.count++] = pins;
    if (flush || OutputQueue.count == kOutputQueueSize)
        flushOutputQueue();
}

size_t queuePinRead()
{
    return usblink::queuePinRead(linkUsable());
}

// Hands a composed frame to the open batch, state by state, and leaves the
// pin image where the frame ends. Gives the index of its first pin read.
size_t play(const usblink::Frame &frame)
{
    size_t firstRead = 0;
    bool readSeen = false;
    for (const usblink::FrameStep &step : frame.steps) {
        switch (step.kind) {
        case usblink::FrameStep::Output:
            outputPins(step.pins, step.flush);
            break;
        case usblink::FrameStep::ReadPins: {
            const size_t index = queuePinRead();
            if (!readSeen)
                firstRead = index;
            readSeen = true;
            break;
        }
        case usblink::FrameStep::Wait:
            usblink::queueWait(step.seconds);
            break;
        }
    }
    PinState = frame.pinState;
    return firstRead;
}

void loadLine(int mask, int high)
{
    const usblink::BatchScope scope(usblink::kLinesTarget);
    PinState = usblink::withLine(PinState, mask, high);
    usb_output(1);
}

} // namespace

int lastDacCode(int channel)
{
    return channel >= 0 && channel < kDacChannels ? Sent.codes[channel] : 0;
}

int usb_aliveQ()
{
    return usblink::boardListed(requestedBoard());
}

int usb_openBoardListedQ()
{
    return usblink::openBoardListed();
}

void requestBoardCheck(std::function<void(int listed, int openListed)> done)
{
    usblink::requestCheck(requestedBoard(), std::move(done));
}

void requestBoardOpen(std::function<void(int opened)> done)
{
    const auto pinState = static_cast<uint8_t>(PinState & 0xFF);
    usblink::requestOpen(pinState, requestedBoard(),
                         [done = std::move(done)](int opened, std::optional<int> chipVariant) {
                             if (chipVariant)
                                 ChipVariant = *chipVariant;
                             done(opened);
                         });
}

void requestDeviceList(std::function<void(const std::vector<usblink::ListedDevice> &devices)> done)
{
    usblink::requestDeviceList(std::move(done));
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
    return usblink::linkFailed() ? 1 : 0;
}

void setLinkFailureHandler(void (*handler)())
{
    usblink::setFailureHandler(handler);
}

const BoardIdentity &openedBoard()
{
    return usblink::openedBoard();
}

const std::string &boardClaimedElsewhere()
{
    return usblink::boardClaimedElsewhere();
}

const std::vector<FT_DEVICE_LIST_INFO_NODE> &deviceList()
{
    return usblink::listedDevices();
}

void closeUsb()
{
    usblink::requestForget();
}

void usb_output(int flush)
{
    outputPins(static_cast<uint8_t>(PinState & 0xFF), flush != 0);
}

void usb_input(std::function<void(int pins)> done)
{
    const usblink::BatchScope scope(usblink::batchOpen() ? 0 : usblink::kLinesTarget);
    const size_t index = queuePinRead();
    usblink::whenPinsRead({index, [done = std::move(done)](const usblink::PinReads &reads, size_t first) {
                               done(reads.pins[first]);
                           }});
}

ControlApply::ControlApply(int control)
{
    usblink::beginControlApply(control);
}

ControlApply::~ControlApply()
{
    usblink::endControlApply();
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

void bit_load_ampreg(unsigned word)
{
    // The frame ends with three line loads of its own.
    const usblink::BatchScope scope(usblink::kRegisterTarget | usblink::kLinesTarget);
    play(usblink::registerLoad(PinState, word));
}

void dac_write(int channel, int code, int force)
{
    if (channel >= 0 && channel < kDacChannels)
        Sent.codes[channel] = std::clamp(code, 0, kFullScale);
    const usblink::BatchScope scope(channel >= 0 && channel < 16 ? 1u << channel : usblink::kDacFrameTarget);
    if (DacSetUpDone != 1 || force) {
        const usblink::BatchScope setUp(usblink::kDacSetUpTarget);
        DacSetUpDone = 1;
        play(usblink::dacSetUp(PinState));
    }
    play(usblink::dacFrame(PinState, usblink::dacChipOf(channel), usblink::dacChannelWord(channel, code)));
}

void bit_load_dac(int chip, unsigned word)
{
    const usblink::BatchScope scope(usblink::kDacFrameTarget);
    play(usblink::dacFrame(PinState, chip, word));
}

void adc_read(int channel, std::function<void(const AdcReading &reading)> done)
{
    const usblink::BatchScope scope(0);
    const size_t first = play(usblink::adcConversion(PinState, channel));
    usblink::whenPinsRead({first, [done = std::move(done)](const usblink::PinReads &reads, size_t at) {
                               const int count = usblink::adcCount(reads.pins.data() + at);
                               bool measured = true;
                               for (int i = 0; i < usblink::kAdcResultBits; ++i)
                                   measured = measured && reads.succeeded[at + i] != 0;
                               done({count, count * usblink::kAdcVoltsPerCount, measured});
                           }});
}

void adc_read(int channel, std::function<void(int raw, double value)> done)
{
    adc_read(channel,
             [done = std::move(done)](const AdcReading &reading) { done(reading.raw, reading.value); });
}

void resetLowlevel()
{
    usblink::settle();
    PinState = kPinStateAtStart;
    OutputQueue.count = 0;
    DeviceHandle = kNoDevice;
    DacSetUpDone = 0;
    Sent = {};
    usblink::resetLinkClient();
    usblink::resetLinkEnd();
}
