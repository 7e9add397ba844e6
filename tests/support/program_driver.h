// The driver interface as the program sets it up, its backends added in the
// program's order, with the virtual board's record of driver calls attached:
// what every test process starts from.
#pragma once

#include "platform/d2xx/driver_calls.h"
#include "platform/virtual_board/virtual_board.h"
#include "program/driver_backends.h"

inline void useProgramDriverWithCallRecord()
{
    registerDriverBackends();
    d2xx::addObserver(vboard::callRecorder());
}
