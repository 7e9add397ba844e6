// A register word or a field's value as the register map writes and reads
// it: hexadecimal "0x0000002C", binary in groups of four bits, and typed
// entries in decimal ("44") or hexadecimal ("0x2C", "#H2C"), with spaces or
// '_' between the digits allowed.
#pragma once

#include <optional>
#include <string>

namespace workbench
{

// "0x" and eight hexadecimal digits.
std::string hexText(unsigned word);

// The given number of low bits, the highest first, a space after every four
// counted from the lowest.
std::string binaryText(unsigned word, int bits = 32);

// The numbers of the bits set, lowest first: "8, 9, 14".
std::string bitNumbers(unsigned bits);

// An entry's value; none for anything but a number of 0 to 0xFFFFFFFF in one
// of the forms above (at most 64 characters).
std::optional<unsigned> parseWord(const std::string &text);

} // namespace workbench
