// Loads of the chip's control register from AmpRegImage, the program's only
// copy of it: every load sends the whole word, with the bits nothing writes
// clear, and the register panel then shows that word, each switch its bit.
#pragma once

#include <optional>

// Loads the register as the image holds it.
void loadRegister();

// Sets one bit of the image, then loads the register.
void loadRegisterWithBit(int bit, bool on);

// The word last loaded into the chip; none before the first load.
std::optional<unsigned> loadedRegister();

// Forgets the word last loaded (tests).
void resetRegisterImage();
