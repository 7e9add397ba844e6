// The connection watchdog: on every tick of the main panel's timer it polls
// the USB device list, opens the board again when it shows up (also after a
// failed transfer, or a replug shorter than a tick), keeps the USB
// LED and the chip type up to date and blinks "Init USB..." until a board
// has been initialised for the first time.
#pragma once

// A write or pin read on the board failed (the link's failure handler): the
// board counts as absent at once, LED off, until the watchdog opens it again
// and brings it to the panel.
void boardLinkFailed();

// Callback of PANELMAIN_TIMER; does its work on every call. Returns 0.
int CBTimer(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);

// What the main panel shows once a board has been initialised: the LED on,
// "Init USB..." hidden for good, the chip type, and the "1/8 Analog
// Amplitude " slider only for a VORX_4270 board. Clears WaitingForBoard.
void showBoardInitialised();

// While no board is open and no question to the link is under way, asks the
// link for the device list and opens the board at once when it is listed, as
// a tick does, without the tick's blinking.
void lookForArrivedBoard();

// Asks for the board to be opened anew: it counts as absent (LED off) until
// the next tick opens the board that is asked for now and brings it to the
// panel, as after a replug.
void requestBoardReconnection();

// Forgets a question to the link that was under way (tests).
void resetWatchdog();
