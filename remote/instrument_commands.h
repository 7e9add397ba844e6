// The commands that are not one control: the IEEE 488.2 common commands and
// status registers, the error queue, the board's identity and connection, the
// die temperature, and the register image (the settings files: file_commands.h).
#pragma once

#include <vector>

#include "remote/command.h"
#include "remote/instrument_status.h"

namespace remote
{

std::vector<Command> makeInstrumentCommands(InstrumentStatus &status);

// The temperature PANELMAIN_TEMP shows ("32.00 degC"), or the SCPI
// not-a-number 9.91E+37 while it shows no reading ("X.XX degC").
std::string temperatureAnswer(const std::string &shown);

} // namespace remote
