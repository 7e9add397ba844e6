// The chip's output clock: the main panel's two picture buttons, their LEDs
// and the diagram lines of the clock path, the register panel's switch and
// the register bit, always together.
#pragma once

#include <optional>
#include <string>

// Selects clock 0 or clock 1: shows it on both panels and loads the register
// with its bit.
void selectOutputClock(int clock);

// The output clock is bit 24 of the register image, and everything that tells
// it reads it there: the clock the image selects, once the register has been
// loaded; none before.
std::optional<int> outputClock();
// "CLOCK 0", "CLOCK 1", or "not loaded yet" before the register's first load.
std::string outputClockText();
// Shows the image's clock on both panels (nothing lit before the first load).
void showOutputClock();
