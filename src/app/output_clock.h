// The chip's output clock: the main panel's two picture buttons, their LEDs
// and the diagram lines of the clock path, the register panel's switch and
// the register bit, always together.
#pragma once

// Selects clock 0 or clock 1: shows it on both panels and loads the register
// with its bit.
void selectOutputClock(int clock);
