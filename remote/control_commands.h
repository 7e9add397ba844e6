// The commands that mirror the panels' controls, one per control: sliders
// and switches (set and query), indicators (query), and the table that tells
// which command a control's change stands for.
#pragma once

#include <string>
#include <vector>

#include "remote/command.h"

namespace remote
{

enum class Setting {
    Slider,      // a number within the slider's current minimum and maximum
    Switch,      // 0/1, ON/OFF
    Polarity,    // a delay polarity: also PARallel (1) and OPPosite (0)
    PrebufMode,  // also AUTO (1) and MANual (0)
    ClockSelect, // the output clock, 0 or 1, through the register panel's switch
    RegisterBit, // a register panel's switch: 0/1, ON/OFF; its query answers the register image's bit
    Button,      // pressed, no value
    Shown,       // a value the panel shows: query only
};

struct ControlCommand {
    std::string header; // as in the command table, e.g. "TAP1:INVert"
    const int *panel;   // the panel's handle, set at start-up
    int control;
    Setting setting;
};

// Every control command, in the order of the README's table.
const std::vector<ControlCommand> &controlCommands();

// The commands built from the table.
std::vector<Command> makeControlCommands();

// The line that gives the control the value it shows now, e.g. "TAP1 0.25";
// empty when no command operates the control.
std::string commandLineFor(int panel, int control);

// *RST: every setting of the settings file and the pre-buffer mode back to
// its value at load, each applied as an operator would apply it.
void resetControls();

} // namespace remote
