#include "src/ftdi_comms.h"

#include <strings.h>

#include <cstring>

FT_HANDLE DirectHandle = nullptr;
int MainInterfaceIndex = -1;
int PinShadow = 0;

namespace
{

constexpr int kListedDescriptions = 4;
constexpr int kDescriptionSize = 64;
constexpr int kWorkingTextSize = 1024;
constexpr const char *kMainInterface = "KLB USB Main Interface";
constexpr DWORD kListAllByDescription = FT_LIST_ALL | FT_OPEN_BY_DESCRIPTION; // 0x20000002
constexpr UCHAR kAsyncBitBang = 1;

std::function<void(const std::string &, const std::string &)> openDeviceMessageSink;

bool beginsWithIgnoringCase(const char *text, const char *phrase)
{
    return strncasecmp(text, phrase, std::strlen(phrase)) == 0;
}

} // namespace

void setOpenDeviceMessageSink(std::function<void(const std::string &, const std::string &)> sink)
{
    openDeviceMessageSink = std::move(sink);
}

int GetDevices()
{
    char descriptions[kListedDescriptions][kDescriptionSize] = {};
    char *pointers[kListedDescriptions + 1] = {descriptions[0], descriptions[1], descriptions[2],
                                               descriptions[3], nullptr};
    DWORD count = 0;
    FT_ListDevices(pointers, &count, kListAllByDescription);
    // Only as many descriptions as there are buffers were filled.
    const DWORD listed = count < kListedDescriptions ? count : kListedDescriptions;
    for (DWORD i = 0; i < listed; ++i) {
        char text[kWorkingTextSize] = {};
        std::strncpy(text, descriptions[i], kDescriptionSize - 1);
        if (beginsWithIgnoringCase(text, kMainInterface))
            MainInterfaceIndex = static_cast<int>(i);
    }
    return MainInterfaceIndex;
}

FT_STATUS OpenDevice(int deviceNumber)
{
    if (DirectHandle) {
        FT_Close(DirectHandle);
        DirectHandle = nullptr;
    }
    const FT_STATUS status = FT_Open(deviceNumber, &DirectHandle);
    if (status != FT_OK) {
        DirectHandle = nullptr;
        if (openDeviceMessageSink)
            openDeviceMessageSink("Error opening USB Device", "Could not open device 0");
    }
    return status;
}

int DeviceOpen()
{
    return DirectHandle ? 1 : 0;
}

FT_STATUS CloseDevice()
{
    if (!DirectHandle)
        return static_cast<FT_STATUS>(-1);
    const FT_STATUS status = FT_Close(DirectHandle);
    DirectHandle = nullptr;
    return status;
}

FT_STATUS GetDeviceInfo()
{
    ULONG type = 0;
    ULONG id[256 / sizeof(ULONG)] = {};
    char serialNumber[256] = {};
    char description[256] = {};
    ULONG dummy = 0;
    return FT_GetDeviceInfo(DirectHandle, &type, id, serialNumber, description, &dummy);
}

int IO_Setup()
{
    UCHAR in = 0;
    UCHAR out = 0;
    FT_IoCtl(DirectHandle, 255, &in, 1, &out, 1, nullptr, nullptr);
    return 0;
}

FT_STATUS SetBitMode(int mask, int mode)
{
    return FT_SetBitMode(DirectHandle, static_cast<UCHAR>(mask), static_cast<UCHAR>(mode));
}

int GetBitMode()
{
    UCHAR pins = 0;
    FT_GetBitMode(DirectHandle, &pins);
    return pins;
}

// Sets the direction mask, not a level: value 1 makes the pin an output,
// 0 an input; every other pin becomes an output where PinShadow shows it low.
int SetBit(int bit, int value)
{
    if (bit < 0 || bit > 7 || (value != 0 && value != 1))
        return -1;
    const unsigned m = (1u << bit) & 0xFF;
    const unsigned n = 255u - static_cast<unsigned>(PinShadow);
    const unsigned mask = value ? (m | n) : (~m & n & 0xFF);
    FT_SetBitMode(DirectHandle, static_cast<UCHAR>(mask), kAsyncBitBang);
    return 0;
}

int GetBit(int bit)
{
    if (bit < 0 || bit > 7)
        return -1;
    UCHAR pins = 0;
    FT_GetBitMode(DirectHandle, &pins);
    PinShadow = pins;
    return (pins >> bit) & 1;
}

void resetFtdiComms()
{
    DirectHandle = nullptr;
    MainInterfaceIndex = -1;
    PinShadow = 0;
    openDeviceMessageSink = nullptr;
}
