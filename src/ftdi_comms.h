// Device listing and a small set of operations on a second, direct handle.
// The running program lists the devices once at start-up and closes the
// direct handle at exit; the rest serves bench work on a board's pins.
#pragma once

#include <functional>
#include <string>

#include "platform/d2xx/ftd2xx.h"

extern FT_HANDLE DirectHandle; // null when no device is open
extern int MainInterfaceIndex; // index GetDevices found last; -1 at start
extern int PinShadow;          // the pin byte GetBit read last

int GetDevices();
FT_STATUS OpenDevice(int deviceNumber);
int DeviceOpen();
FT_STATUS CloseDevice();
FT_STATUS GetDeviceInfo();
int IO_Setup();
FT_STATUS SetBitMode(int mask, int mode);
int GetBitMode();
int SetBit(int bit, int value);
int GetBit(int bit);

// Where OpenDevice's failure message goes (title, text); the program routes
// it to the toolkit's message popup.
void setOpenDeviceMessageSink(std::function<void(const std::string &, const std::string &)> sink);

// Puts the module's state back to its start values (tests).
void resetFtdiComms();
