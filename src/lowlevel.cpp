#include "src/lowlevel.h"

#include <vector>

#include "src/app/state.h"
#include "src/board_choice.h"
#include "src/board_guard.h"
#include "ui/toolkit.h"

int PinState = kPinStateAtStart;
OutputQueueT OutputQueue = {};
FT_HANDLE DeviceHandle = kNoDevice;
uint8_t DacSetUpDone = 0;

namespace {

std::vector<FT_DEVICE_LIST_INFO_NODE> DeviceInfoList;
BoardIdentity OpenedBoard;
bool LinkFailed = false;
void (*LinkFailureHandler)() = nullptr;

constexpr ULONG kBaudRate = 921600;
constexpr UCHAR kDirectionMask = 0xBF; // bit 6 (ADC_DOUT) is the one input
constexpr UCHAR kAsyncBitBang = 1;

// Refills DeviceInfoList; false, with the list empty, when it cannot be read
// or is empty.
bool readDeviceList()
{
    DeviceInfoList.clear();
    DWORD count = 0;
    if (FT_CreateDeviceInfoList(&count) != FT_OK || count == 0)
        return false;
    DeviceInfoList.assign(count, FT_DEVICE_LIST_INFO_NODE{});
    if (FT_GetDeviceInfoList(DeviceInfoList.data(), &count) != FT_OK || count == 0)
        return false;
    DeviceInfoList.resize(count);
    return true;
}

bool linkUsable()
{
    return DeviceHandle != kNoDevice && !LinkFailed;
}

void failLink()
{
    LinkFailed = true;
    OutputQueue.count = 0;
    if (LinkFailureHandler)
        LinkFailureHandler();
}

void setLine(int mask, int high)
{
    PinState = high ? (PinState | mask) : (PinState & ~mask);
}

// Sets the given lines high or low in one state.
void setLines(int highMask, int lowMask) { PinState = (PinState | highMask) & ~lowMask; }

void loadLine(int mask, int high)
{
    setLine(mask, high);
    usb_output(1);
}

} // namespace

int usb_aliveQ()
{
    if (!readDeviceList())
        return 0;
    return chooseBoard(DeviceInfoList, requestedBoard(), boardInUseElsewhere) >= 0 ? 1 : 0;
}

int init_usb()
{
    if (!readDeviceList())
        return 0;
    const int found = chooseBoard(DeviceInfoList, requestedBoard(), boardInUseElsewhere);
    if (found < 0 || !claimBoard(serialNumberOf(DeviceInfoList[found])))
        return 0;
    if (chooses4271(DeviceInfoList, found, requestedBoard()))
        ChipVariant = 1;
    else if (!requestedBoard().empty())
        ChipVariant = 0;
    // A stale handle may still claim the device: release it before re-opening.
    if (DeviceHandle != kNoDevice && DeviceHandle != nullptr) {
        FT_Close(DeviceHandle);
        DeviceHandle = kNoDevice;
    }
    if (FT_Open(found, &DeviceHandle) != FT_OK)
        return 0;
    if (FT_SetBaudRate(DeviceHandle, kBaudRate) != FT_OK)
        return 0;
    if (FT_SetBitMode(DeviceHandle, kDirectionMask, kAsyncBitBang) != FT_OK)
        return 0;
    const FT_DEVICE_LIST_INFO_NODE &board = DeviceInfoList[found];
    OpenedBoard = {descriptionOf(board), serialNumberOf(board)};
    LinkFailed = false;
    OutputQueue.count = 0;
    usb_output(1);
    return LinkFailed ? 0 : 1;
}

int usb_linkFailedQ() { return LinkFailed ? 1 : 0; }

void setLinkFailureHandler(void (*handler)()) { LinkFailureHandler = handler; }

int usb_openBoardListedQ()
{
    if (DeviceHandle == kNoDevice || DeviceHandle == nullptr)
        return 0;
    const auto held = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(DeviceHandle));
    for (const FT_DEVICE_LIST_INFO_NODE &node : DeviceInfoList)
        if ((node.Flags & FT_FLAGS_OPENED) && node.ftHandle == held)
            return 1;
    return 0;
}

const BoardIdentity &openedBoard()
{
    return OpenedBoard;
}

const std::vector<FT_DEVICE_LIST_INFO_NODE> &deviceList() { return DeviceInfoList; }

void closeUsb() { DeviceHandle = nullptr; }

void usb_output(int flush)
{
    if (!linkUsable())
        return;
    OutputQueue.bytes[OutputQueue.count++] = static_cast<uint8_t>(PinState & 0xFF);
    if (flush || OutputQueue.count == kOutputQueueSize) {
        const auto count = static_cast<DWORD>(OutputQueue.count);
        DWORD written = 0;
        const FT_STATUS status = FT_Write(DeviceHandle, OutputQueue.bytes, count, &written);
        OutputQueue.count = 0;
        if (status != FT_OK || written != count)
            failLink();
    }
}

int usb_input()
{
    if (!linkUsable())
        return 255;
    UCHAR pins = 0;
    if (FT_GetBitMode(DeviceHandle, &pins) != FT_OK) {
        failLink();
        return 255;
    }
    return pins;
}

void bit_load_sda(int v) { loadLine(PIN_SDA, v); }
void bit_load_sclk(int v) { loadLine(PIN_SCLK, v); }
void bit_load_sen(int v) { loadLine(PIN_SEN, v); }
void bit_load_idle(int v) { loadLine(PIN_ADC_DOUT, !v); }
void bit_load_LED(int v) { loadLine(PIN_LED, v); }

// The register takes SDA on rising clock edges while SEN is low, least
// significant bit first; SDA carries the complement of each bit.
void bit_load_ampreg(unsigned word)
{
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

void dac_write(int channel, int code, int force)
{
    static constexpr unsigned kSetUpWords[] = {0x8004, 0x900F};
    if (code > 4095)
        code = 4095;
    if (code < 0)
        code = 0;
    if (DacSetUpDone != 1 || force) {
        DacSetUpDone = 1;
        for (int chip = 0; chip < 2; ++chip)
            for (unsigned word : kSetUpWords)
                bit_load_dac(chip, word);
    }
    const int chip = channel > 7 ? 1 : 0;
    bit_load_dac(chip, static_cast<unsigned>(code + (channel % 8) * 4096));
}

// The DAC samples SDA on falling clock edges. Its select falls with the
// rising edge of bit 15 and rises again with the rising edge of bit 0; an
// extra clock pulse with SDA low ends the frame.
void bit_load_dac(int chip, unsigned word)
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

namespace {

constexpr double kAdcVoltsPerCount = 0.00025;
constexpr double kSelectWait = 0.01;
constexpr double kConversionWait = 0.02;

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

void adc_read(int channel, int *raw, double *value)
{
    setLines(PIN_SDA | PIN_SCLK | PIN_ADC_CS, 0);
    usb_output(0);
    setLines(0, PIN_SDA | PIN_SCLK);
    usb_output(0);
    setLine(PIN_ADC_CS, 0);
    usb_output(1);
    ui::delay(kSelectWait);

    const uint8_t control = adcControlByte(channel);
    for (int bit = 7; bit >= 0; --bit) {
        setLine(PIN_SCLK, 0);
        setLine(PIN_SDA, (control >> bit) & 1);
        usb_output(0);
        adcClock(true, 0);
    }
    adcClock(false, 1);
    ui::delay(kConversionWait);

    adcClock(true, 0);
    adcClock(false, 0);
    adcClock(true, 0);
    adcClock(false, 1);

    int result = 0;
    for (int i = 0; i < 14; ++i) {
        result = result * 2 + ((usb_input() & PIN_ADC_DOUT) ? 1 : 0);
        adcClock(true, 0);
        adcClock(true, 0);
        adcClock(false, 0);
        adcClock(false, 1);
    }
    setLines(PIN_SDA | PIN_SCLK | PIN_ADC_CS, 0);
    usb_output(1);
    *raw = result;
    *value = result * kAdcVoltsPerCount;
}

void resetLowlevel()
{
    PinState = kPinStateAtStart;
    OutputQueue.count = 0;
    DeviceHandle = kNoDevice;
    DacSetUpDone = 0;
    DeviceInfoList.clear();
    OpenedBoard = {};
    LinkFailed = false;
    LinkFailureHandler = nullptr;
}
