// Loads of the chip's control register from AmpRegImage, the program's only
// copy of it: every load sends the whole word, with the bits nothing writes
// clear.
#pragma once

// Loads the register as the image holds it.
void loadRegister();

// Sets one bit of the image, then loads the register.
void loadRegisterWithBit(int bit, bool on);
