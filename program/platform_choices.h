// What the program hands the platform and the board window: the virtual
// boards, the bus log and trace, and the board's control socket, each from
// its option or else from the environment variable it stands for.
#pragma once

#include <optional>
#include <string>

#include "platform/bus/bus_monitor.h"
#include "src/app/program_options.h"

struct PlatformChoices {
    std::optional<std::string> virtualBoards; // VORX_VIRTUAL_BOARD, --virtual-board
    bus::MonitorFiles busFiles;               // VORX_BUS_LOG, --bus-log; VORX_BUS_VCD, --bus-vcd
    std::string boardControlPath;             // VORX_VIRTUAL_BOARD_CONTROL; empty: no control socket
};

// An option wins over its variable; a variable set empty counts as not set.
PlatformChoices platformChoices(const ProgramOptions &options);

// Enables the virtual boards chosen; a list it cannot read is told on
// standard error and enables none.
void enableVirtualBoards(const PlatformChoices &choices);
