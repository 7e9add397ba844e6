#include "workbench/word_text.h"

#include <cstdint>
#include <cstdio>

namespace workbench
{
namespace
{

constexpr size_t kLongestEntry = 64;
constexpr uint64_t kLargestWord = 0xFFFFFFFFu;

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string withoutSeparators(const std::string &text)
{
    std::string kept;
    for (const char c : text)
        if (c != ' ' && c != '_' && c != '\t')
            kept += c;
    return kept;
}

// The digits after the prefix, of the given base.
std::optional<unsigned> digitsOf(const std::string &digits, int base)
{
    if (digits.empty())
        return std::nullopt;
    uint64_t value = 0;
    for (const char c : digits) {
        const int digit = digitValue(c);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * base + digit;
        if (value > kLargestWord)
            return std::nullopt;
    }
    return static_cast<unsigned>(value);
}

bool hasPrefix(const std::string &text, const char *lower, const char *upper)
{
    return text.rfind(lower, 0) == 0 || text.rfind(upper, 0) == 0;
}

} // namespace

std::string hexText(unsigned word)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", word);
    return text;
}

std::string binaryText(unsigned word, int bits)
{
    std::string text;
    for (int bit = bits - 1; bit >= 0; --bit) {
        text += ((word >> bit) & 1u) ? '1' : '0';
        if (bit > 0 && bit % 4 == 0)
            text += ' ';
    }
    return text;
}

std::string bitNumbers(unsigned bits)
{
    std::string text;
    for (int bit = 0; bit < 32; ++bit)
        if ((bits >> bit) & 1u)
            text += (text.empty() ? "" : ", ") + std::to_string(bit);
    return text;
}

std::optional<unsigned> parseWord(const std::string &text)
{
    if (text.size() > kLongestEntry)
        return std::nullopt;
    const std::string kept = withoutSeparators(text);
    if (hasPrefix(kept, "0x", "0X") || hasPrefix(kept, "#h", "#H"))
        return digitsOf(kept.substr(2), 16);
    return digitsOf(kept, 10);
}

} // namespace workbench
