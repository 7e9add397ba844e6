#include "src/app/numeric_conversion.h"

#include <cmath>
#include <limits>

namespace numeric
{

int truncToInt(double x)
{
    constexpr double kLowest = std::numeric_limits<int>::min();
    constexpr double kHighest = std::numeric_limits<int>::max();
    if (std::isnan(x))
        return 0;
    if (x <= kLowest)
        return std::numeric_limits<int>::min();
    if (x >= kHighest)
        return std::numeric_limits<int>::max();
    return static_cast<int>(x);
}

int toDacCode(double code)
{
    constexpr double kMaxCode = 4095.0;
    if (std::isnan(code) || code <= 0.0)
        return 0;
    if (code >= kMaxCode)
        return static_cast<int>(kMaxCode);
    return static_cast<int>(code);
}

} // namespace numeric
