// The commands of the emulator's control socket, one line each, all on the
// first chip; each gets one reply line:
//
//   replug MS          unplugged now, plugged in again after MS ms (MS >= 10)  -> ok
//   unplug | plug      (plug powers the chip on, as a new device)              -> ok
//   burst MS           every transfer fails for MS ms, then unplugged          -> ok
//   hang MS [unplug]   answers nothing for MS ms, then answers again or
//                      is unplugged                                            -> ok
//   midframe N         the next bulk OUT transfer takes N bytes, then the
//                      chip leaves the bus and is unplugged                    -> ok
//   state              -> plugged P bitmode M mask 0xHH setup A B reg HHHHHHHH dac D0 ... D15
//   anything else      -> error unknown command (a bad or missing number too)
//
// A chip that was unplugged stays out until plug (or replug). The lines are
// read as platform/virtual_board/control_protocol.h reads them.
#pragma once

#include <string>

#include "tests/usb_emulation/chip_controller.h"

namespace usbemu
{

// The reply to one command line (without its line end).
std::string answerCommand(const std::string &line, ChipController &controller,
                          ChipController::Clock::time_point now);

// The reply to state: plugged in or not, the bit mode and output mask, the
// DAC chips set up, the control register and the sixteen DAC codes.
std::string describeState(ChipController &controller);

} // namespace usbemu
