#include "src/app/settings_tokens.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <locale.h>

namespace settings
{

namespace
{

bool isSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

char lowerAscii(int c)
{
    return static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
}

// "inf", "infinity" or "nan" in any letter case, with an optional sign.
bool isNonFiniteWord(const std::string &token)
{
    std::string word;
    for (char c : token)
        word.push_back(lowerAscii(c));
    if (!word.empty() && (word[0] == '+' || word[0] == '-'))
        word.erase(0, 1);
    return word == "inf" || word == "infinity" || word == "nan";
}

// The next character that is not white space, consumed; EOF at the end.
int nextNonSpace(std::FILE *file)
{
    int c = std::getc(file);
    while (isSpace(c))
        c = std::getc(file);
    return c;
}

void giveBack(int c, std::FILE *file)
{
    if (c != EOF)
        std::ungetc(c, file);
}

// Makes the calling thread scan numbers in the C locale while it lives.
class CLocaleScope
{
  public:
    CLocaleScope() : previous_(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(previous_); }
    CLocaleScope(const CLocaleScope &) = delete;
    CLocaleScope &operator=(const CLocaleScope &) = delete;

  private:
    static locale_t cLocale()
    {
        static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
        return locale;
    }
    locale_t previous_;
};

} // namespace

std::optional<KeyToken> readKey(std::FILE *file)
{
    int c = nextNonSpace(file);
    if (c == EOF)
        return std::nullopt;
    KeyToken key;
    for (; c != EOF && !isSpace(c); c = std::getc(file)) {
        if (key.text.size() < kMaxKeyLength)
            key.text.push_back(static_cast<char>(c));
        else
            key.overlong = true;
    }
    giveBack(c, file);
    return key;
}

// The length of the token at the file's position, counted up to limit + 1
// and without consuming it.
std::size_t tokenLength(std::FILE *file, std::size_t limit)
{
    const long start = std::ftell(file);
    std::size_t length = 0;
    for (int c = std::getc(file); c != EOF && !isSpace(c) && length <= limit; c = std::getc(file))
        ++length;
    std::fseek(file, start, SEEK_SET);
    return length;
}

void skipToken(std::FILE *file)
{
    int c = std::getc(file);
    while (c != EOF && !isSpace(c))
        c = std::getc(file);
    giveBack(c, file);
}

// Consumes the next token when it spells a value that is not finite; leaves
// any other token where it stands.
bool skipNonFiniteWord(std::FILE *file)
{
    constexpr std::size_t kLongestWord = 9; // "-infinity"
    const std::size_t length = tokenLength(file, kLongestWord);
    if (length > kLongestWord)
        return false;
    std::string token(length, '\0');
    for (char &c : token)
        c = static_cast<char>(std::getc(file));
    if (isNonFiniteWord(token))
        return true;
    std::fseek(file, -static_cast<long>(length), SEEK_CUR);
    return false;
}

std::optional<int> readInteger(std::FILE *file)
{
    giveBack(nextNonSpace(file), file);
    if (skipNonFiniteWord(file))
        return std::nullopt;
    const long start = std::ftell(file);
    int c = std::getc(file);
    const bool negative = c == '-';
    if (c == '+' || c == '-')
        c = std::getc(file);
    if (!isDigit(c)) {
        std::fseek(file, start, SEEK_SET); // nothing consumed
        return std::nullopt;
    }
    // Magnitude, saturated just beyond the largest that an int can take.
    constexpr long long kBeyondRange = -static_cast<long long>(INT_MIN) + 1;
    long long magnitude = 0;
    for (; isDigit(c); c = std::getc(file))
        magnitude = std::min(magnitude * 10 + (c - '0'), kBeyondRange);
    giveBack(c, file);
    const long long value = negative ? -magnitude : magnitude;
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<double> readDouble(std::FILE *file)
{
    giveBack(nextNonSpace(file), file);
    if (tokenLength(file, kMaxNumberLength) > kMaxNumberLength) {
        skipToken(file);
        return std::nullopt;
    }
    const CLocaleScope cLocale;
    double value = 0.0;
    if (std::fscanf(file, "%lf", &value) != 1 || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace settings
