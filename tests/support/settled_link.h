// Waiting for the link in tests: the transfers a test queued have all run on
// the link thread and their outcomes have reached the panels.
#pragma once

#include "platform/virtual_board/virtual_board.h"
#include "src/link_thread.h"
#include "src/lowlevel.h"
#include "ui/toolkit_testing.h"

// The virtual board once everything queued so far has reached it.
inline vboard::VirtualBoard &settledBoard()
{
    usblink::settle();
    return vboard::board();
}

// One conversion, waited for.
inline AdcReading readAdcNow(int channel)
{
    AdcReading reading{-1, 0.0, false};
    adc_read(channel, [&reading](const AdcReading &read) { reading = read; });
    usblink::settle();
    return reading;
}

// One read of the eight lines, waited for.
inline int readPinsNow()
{
    int pins = -1;
    usb_input([&pins](int read) { pins = read; });
    usblink::settle();
    return pins;
}

inline void readAdcNow(int channel, int *raw, double *value)
{
    const AdcReading reading = readAdcNow(channel);
    *raw = reading.raw;
    *value = reading.value;
}

// A timer tick once the link has done what was queued before it, and what the
// tick queued, done and reported.
inline void fireTimerSettled(int panel, int control)
{
    usblink::settle();
    ui::testing::fireTimer(panel, control);
    usblink::settle();
}
