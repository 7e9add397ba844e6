// The link thread's end of the link: the board's handle, the device list as
// the link read it last, and the jobs that use them (running a batch of
// transfers, listing, opening). Everything here runs on the link thread, or
// while it is idle; what the user-interface thread must learn comes back as
// an outcome value.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "src/link/messages.h"

namespace usblink
{

// The wait the link thread makes where a batch asks for one (the ADC's
// conversions); the program hands it the toolkit's delay.
void setLinkSleep(std::function<void(double seconds)> sleep);

// Runs a batch: its writes and pin reads while the link is usable, and its waits.
BatchOutcome runBatch(const TransferBatch &batch);
// Opens the board the request chooses (board_choice.h), takes its guard,
// configures it and writes the pin state.
OpenOutcome openBoard(uint8_t pinState, const std::string &request);
// Lists the devices and tells where the board asked for and the open one stand.
CheckOutcome checkBoard(const std::string &request);
// Lists the devices, each with whether another copy drives it.
std::vector<ListedDevice> listDevices();
// Forgets the handle (it is not closed: the device may be gone).
void forgetHandle();

// The two questions of a check, one at a time.
int boardListed(const std::string &request);
int openBoardListed();

// Puts the link end back to its start (the link thread idle).
void resetLinkEnd();

} // namespace usblink
