// The bit-bang link to the evaluation board: connection, the pin-state image
// and its output queue, and the serial frames of the control register, the
// two DACs and the ADC.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/board/pin_lines.h"
#include "platform/d2xx/ftd2xx.h"
#include "src/link/device_handle.h"
#include "src/link/messages.h"

// Lines of the bit-bang port, one bit of PinState each.
enum PinMask : int {
    PIN_SDA = board::SDA,
    PIN_SCLK = board::SCLK,
    PIN_DAC0_CS = board::DAC0_CS,
    PIN_DAC1_CS = board::DAC1_CS,
    PIN_ADC_CS = board::ADC_CS,
    PIN_SEN = board::SEN,
    PIN_ADC_DOUT = board::ADC_DOUT,
    PIN_LED = board::LED,
};

constexpr int kOutputQueueSize = 1024;

struct OutputQueueT {
    uint8_t bytes[kOutputQueueSize];
    int count;
};

// At connection every select and SEN stand at their idle level (high), so no
// chip is selected while another chip's frame is clocked; SDA, SCLK and the LED
// start low.
constexpr int kPinStateAtStart = PIN_DAC0_CS | PIN_DAC1_CS | PIN_ADC_CS | PIN_SEN;

extern int PinState;             // image of the eight lines, kPinStateAtStart at start
extern OutputQueueT OutputQueue; // queued pin states, written at a frame's end or when full
extern FT_HANDLE DeviceHandle;   // the board's handle; kNoDevice at start
extern uint8_t DacSetUpDone;     // 1 once the DAC set-up words have been sent

// The face of the link: the names the program's callbacks use, over the
// frame composer (link/frames.h), the user-interface thread's side
// (link/link_client.h) and the link thread's end (link/link_end.h).
//
// Connection. The link thread does every transfer, opening and listing
// included; the user-interface thread queues them and hears the outcome.
//
// init_usb opens the last board listed and configures it; it waits for the
// link thread and is for start-up. requestBoardOpen does the same without
// waiting: done runs on the user-interface thread with 1 when the board
// was opened. requestBoardCheck lists the devices and tells whether a board
// is listed and whether the list still holds the board this program has
// open (a board that left the bus and came back is a new device, and the
// handle held on the old one is dead). The board is the one board_choice.h
// chooses from the device list for the request of board_guard.h: the last one
// listed unless this copy asked for another, and never one that another copy
// holds; opening it takes that board's guard.
int init_usb();
void requestBoardOpen(std::function<void(int opened)> done);
void requestBoardCheck(std::function<void(int listed, int openListed)> done);
// The same two questions, asked on the link thread itself (or while it is
// idle); the user-interface thread asks through requestBoardCheck.
int usb_aliveQ();
int usb_openBoardListedQ();
// Forgets the board's handle; what is queued before it still goes out.
void closeUsb();

// Link failure. Every write and pin read on the open board counts: the first
// one that fails (a driver status other than FT_OK, or fewer bytes written
// than asked) marks the link failed, and from then on nothing is written or
// read, as without a device, until a board is opened again. The handler runs
// once per failure, on the user-interface thread, before the completion of
// any transfer queued after the failed one.
int usb_linkFailedQ();
void setLinkFailureHandler(void (*handler)());

// The description and serial number of the board init_usb opened last;
// empty until a board has been opened.
using BoardIdentity = usblink::BoardIdentity;
const BoardIdentity &openedBoard();
// The serial number of the board the last opening found held by another
// program: another user's copy, whose claim of the chip's interface keeps
// it; empty when the opening found none.
const std::string &boardClaimedElsewhere();

// The device list the link read last, as the user-interface thread has heard it.
const std::vector<FT_DEVICE_LIST_INFO_NODE> &deviceList();
// Lists the devices afresh; done gets each with whether another copy drives it.
void requestDeviceList(std::function<void(const std::vector<usblink::ListedDevice> &devices)> done);

// Pin-state stream. A flush queues the pending pin states as one write.
void usb_output(int flush);
// Queues a read of the eight lines; done gets them (255 without a link).
void usb_input(std::function<void(int pins)> done);

// The transfers queued while an apply of one control is under way go to the
// link as one job. When the operator outruns the link, a queued apply of the
// same control that the newer one covers is dropped: the board is at most
// one apply behind the panel.
class ControlApply
{
  public:
    explicit ControlApply(int control);
    ~ControlApply();
    ControlApply(const ControlApply &) = delete;
    ControlApply &operator=(const ControlApply &) = delete;
};

// Line primitives.
void bit_load_sda(int v);
void bit_load_sclk(int v);
void bit_load_sen(int v);
void bit_load_idle(int v);
void bit_load_LED(int v);

// Frames.
void bit_load_ampreg(unsigned word);
void dac_write(int channel, int code, int force);
// The code dac_write was last given for a channel (0-15), clamped, whether or
// not a board was there to take it; the idle pattern's before any.
int lastDacCode(int channel);
void bit_load_dac(int chip, unsigned word);
// Queues one conversion; done runs on the user-interface thread with the
// raw count and the volts (the idle line's all ones without a link).
void adc_read(int channel, std::function<void(int raw, double value)> done);
// The same, telling also whether the result is a measurement: every one of
// its pin reads ran on an open link and succeeded.
struct AdcReading {
    int raw;
    double value;
    bool measured;
};
void adc_read(int channel, std::function<void(const AdcReading &reading)> done);

// Waits for the link, then puts every piece of its state back to its start
// value (tests).
void resetLowlevel();
