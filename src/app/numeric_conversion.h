// Conversions of computed doubles to integers that are defined for every
// input: out-of-range and non-finite values are brought into range before
// the conversion.
#pragma once

namespace numeric
{

// Truncates toward zero; saturates at the int limits; NaN gives 0.
int truncToInt(double x);

// A 12-bit DAC code: truncates toward zero after clamping into 0..4095;
// NaN gives 0.
int toDacCode(double code);

} // namespace numeric
