// The commands a script gives the virtual board through its control socket,
// one line each, answered in one line each:
//
//   replug MS    pull the plug now and plug it in again after MS ms (MS >= 10);
//                the board comes back at power-on
//   unplug       pull the plug (it stays out until plug)
//   plug         plug it in again
//   midframe N   the next write hands the board its first N bytes, then the
//                plug is pulled and the write fails (it stays out until plug)
//   state        plugged P bitmode M mask 0xHH setup A B reg HHHHHHHH dac D0 ... D15
//   adc C UV     ADC input C (0 .. 3) is UV microvolts from now on, as the
//                window's fields set it; 3 is the die temperature's input
//                (T = 12.5 * volts + 27.475)
//
// A command answers "ok" (state answers the state line); anything else, a
// bad or missing number included, "error unknown command", and the emulated
// chip's faults the virtual board cannot show (burst, hang) "error unsupported"
// (platform/virtual_board/control_protocol.h reads the lines).
#pragma once

#include <QTimer>
#include <string>

#include "platform/virtual_board/control_protocol.h"

namespace board_window
{

class BoardControlCommands
{
  public:
    BoardControlCommands();

    // The answer to one line, without its line feed.
    std::string run(const std::string &line);

  private:
    std::string carryOut(const vboard::ControlCommand &command);
    void replug(uint32_t milliseconds);
    void unplug();
    void plug();

    QTimer plugBackIn_; // a replug's way back in
};

// What the board's chips hold, as the state command answers it.
std::string boardStateLine();

} // namespace board_window
