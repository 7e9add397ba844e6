// The controls a sweep can step: every DAC-driving slider of the main panel,
// and the register panel's switches as two-point sweeps (0 and 1). A step is
// applied as a person's move is: the value is set and the control's commit
// raised, so its callback runs with every rule it keeps.
#pragma once

#include <string>
#include <vector>

namespace sweep
{

enum class ControlKind { Slider, Switch };

struct SweptControl {
    std::string name;  // its remote command's header, e.g. "TAP1", "DATA:VTH", "REGister:BIT5"
    std::string label; // as the panels name it, e.g. "Tap 1", "Pre-buffer D (bit 0)"
    std::string unit;  // e.g. "full output amplitude"
    ControlKind kind;
    const int *panel; // the panel's handle, set at start-up
    int control;
};

struct Range {
    double minimum;
    double maximum;
};

// Every control a sweep can step, the sliders first.
const std::vector<SweptControl> &sweptControls();
// The control of that name, as sweptControls() spells it; nullptr for none.
const SweptControl *findSweptControl(const std::string &name);

// The control's range now (Tap 2's maximum follows the other taps).
Range rangeNow(const SweptControl &control);
// The value the control shows now.
double valueNow(const SweptControl &control);
// Operates the control with the value; the toolkit's result (0, or
// ui::kOperationRefused when it cannot be operated now).
int applyValue(const SweptControl &control, double value);

} // namespace sweep
