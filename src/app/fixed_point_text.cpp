#include "src/app/fixed_point_text.h"

#include <array>
#include <charconv>

std::string fixedPointText(double value, int decimals)
{
    // Room for the 309 integer digits of the largest double, a sign, a point and the decimals.
    std::array<char, 400> text;
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    return std::string(text.data(), result.ptr);
}
