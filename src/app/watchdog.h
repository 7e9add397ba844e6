// The connection watchdog: on every tick of the main panel's timer it polls
// the USB device list, opens the board again when it shows up, keeps the USB
// LED and the chip type up to date and blinks "Init USB..." until a board
// has been initialised for the first time.
#pragma once

// Callback of PANELMAIN_TIMER; does its work on every call. Returns 0.
int CBTimer(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);

// What the main panel shows once a board has been initialised: the LED on,
// "Init USB..." hidden for good, the chip type, and the "1/8 Analog
// Amplitude " slider only for a VORX_4270 board. Clears WaitingForBoard.
void showBoardInitialised();
