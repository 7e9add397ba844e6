// Settings back to the values the panels' definitions give them: one control
// from its context menu, or all of them from the Edit menu; each reset is one
// undo step, and the board follows as for a change by hand.
#pragma once

// Resets a DAC slider, a main-panel switch or a register-panel switch.
void resetControl(int panel, int control);

// Every setting *RST resets, in its order: the main-panel switches, the
// pre-buffer mode, the output clock, then the sliders in their reset order.
void resetAllToDefaults();
