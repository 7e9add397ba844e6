// Reading the settings file token by token with the conventions of formatted
// scanning: leading white space (line ends included) is skipped before every
// item, and a number is read as far as it can continue. Every outcome is
// defined: an item that cannot be used still consumes what a scan would.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace settings
{

constexpr std::size_t kMaxKeyLength = 47;

// A white-space-delimited token. At most kMaxKeyLength characters are
// stored; a longer token is consumed whole and marked overlong.
struct KeyToken {
    std::string text;
    bool overlong = false;
};

// nullopt at the end of the file.
std::optional<KeyToken> readKey(std::FILE *file);

// A decimal integer with an optional sign. nullopt when no digits follow,
// when the value does not fit an int (all its digits are consumed), and for
// a whole token that is "inf", "infinity" or "nan" in any letter case with an
// optional sign (consumed). Any other token that starts with a letter is left
// unread, so that a missing value never takes the next key.
std::optional<int> readInteger(std::FILE *file);

constexpr std::size_t kMaxNumberLength = 1024;

// A floating-point number with the conventions of "%lf" in the C locale.
// nullopt when none can be read and when the value is not finite ("nan",
// "inf", or a number too large for a double; consumed). A token longer than
// kMaxNumberLength, which no line of the file holds, is consumed whole without
// being scanned.
std::optional<double> readDouble(std::FILE *file);

} // namespace settings
