// A whole number written in decimal digits alone, as the emulator's options
// and control commands take their times and byte counts.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace usbemu
{

inline std::optional<int> wholeNumber(std::string_view text)
{
    int value = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || text.front() == '-' || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

} // namespace usbemu
