// What each slider and switch of the main panel drives, in its tooltip: the
// DAC chip and channel or the register bit, the range and step, and the unit
// where one is known. The tap sliders keep their own tooltip above it.
#pragma once

#include <string>

// The tooltip lines of a main-panel slider or switch for a board variant;
// empty for any other control.
std::string controlTooltip(int control, int chipVariant);

// Gives every main-panel slider and switch its lines for ChipVariant.
void showControlTooltips();
