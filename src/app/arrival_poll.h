// The arrival poll: a short timer beside the watchdog's. While no board is
// open it asks the link for the device list, so that a board plugged in is
// opened and brought to the panel at once rather than at the watchdog's next
// tick. With a board open it does nothing.
#pragma once

// Callback of PANELMAIN_ARRIVAL_POLL. Returns 0.
int CBArrivalPoll(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
