// Every module's state back to its start values, for the tests that run parts
// of the program, or the whole of it, in the test process: each test starts
// from what a fresh process holds, whichever tests ran before it and in
// whatever order.
#pragma once

#include "board_window/board_window.h"
#include "desktop/desktop_testing.h"
#include "monitors/monitors_testing.h"
#include "platform/d2xx/backend.h"
#include "platform/virtual_board/virtual_board.h"
#include "src/app/board_menu.h"
#include "src/app/connection_status.h"
#include "src/app/program_ending.h"
#include "src/app/readback.h"
#include "src/app/readback_results.h"
#include "src/app/register_image.h"
#include "src/app/startup.h"
#include "src/app/state.h"
#include "src/app/undo_recording.h"
#include "src/app/watchdog.h"
#include "src/board_guard.h"
#include "src/copy_place.h"
#include "src/ftdi_comms.h"
#include "src/link_thread.h"
#include "src/lowlevel.h"
#include "sweep/sweep_testing.h"
#include "ui/toolkit_testing.h"
#include "workbench/register_map_testing.h"

// The program as at process start, after what it handed the link has run;
// the virtual boards keep their state, as a board does while the program
// restarts.
inline void resetProgramForTest()
{
    usblink::settle();
    ui::testing::resetToolkit();
    monitors::testing::reset();
    workbench::testing::reset();
    desktop::testing::reset();
    sweep::testing::reset();
    resetBoardWindow();
    resetLowlevel();
    resetFtdiComms();
    d2xx::resetDriver();
    resetBoardGuard();
    releaseCopyPlace();
    resetProgramState();
    resetRegisterImage();
    undo::resetJournal();
    resetProgramEnding();
    resetWatchdog();
    resetConnectionStatus();
    resetBoardMenu();
    resetReadback();
    clearReadbackListeners();
}

// The program as at process start and every virtual board off, at power-on.
inline void resetAllForTest()
{
    resetProgramForTest();
    vboard::resetBoards();
}
