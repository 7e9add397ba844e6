// Fixed-point texts of doubles, as "%.Nf" writes them in the C locale. The
// toolkit's application object adopts the user's locale, which may use a
// decimal comma; the settings file and the temperature text always use a point.
#pragma once

#include <string>

std::string fixedPointText(double value, int decimals);
