// The driver interface's backends, in the order their devices are listed:
// real FTDI chips first, then the virtual boards.
#pragma once

// Adds them; adding them again changes nothing.
void registerDriverBackends();
