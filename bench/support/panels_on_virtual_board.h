// The main and register panels loaded with the program's callbacks, and the
// virtual board connected: what a benchmark of the apply path starts from.
#pragma once

#include <functional>
#include <string>
#include <unistd.h>

#include "platform/virtual_board/virtual_board.h"
#include "program/driver_backends.h"
#include "program/link_wiring.h"
#include "src/app/callback_table.h"
#include "src/app/state.h"
#include "src/lowlevel.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

// The program's driver backends, and a virtual board with a serial number of
// this process's own, so that a copy of the program driving another board on
// the machine does not keep it out.
inline void enableOwnVirtualBoard()
{
    registerDriverBackends();
    vboard::board().enable("VORX_4270-EV", "BN" + std::to_string(getpid()));
}

inline bool connectPanelsToVirtualBoard()
{
    registerProgramCallbacks();
    connectLinkToToolkit();
    PANELMAIN = ui::loadPanel(0, "main.uir", uir::PANELMAIN);
    PANEL3WIRE = ui::loadPanel(0, "main.uir", uir::PANEL3WIRE);
    enableOwnVirtualBoard();
    return PANELMAIN > 0 && PANEL3WIRE > 0 && init_usb() == 1;
}

// Runs the benchmarks the command line asks for, offscreen, on the panels
// with the virtual board connected; registerMore, when given, first registers
// benchmarks from the arguments left once the benchmark options are taken out.
// Returns 1 when the panels or the board could not be had, 0 otherwise.
int runOnPanelsWithVirtualBoard(int argc, char **argv,
                                const std::function<void(int argc, char **argv)> &registerMore = {});
