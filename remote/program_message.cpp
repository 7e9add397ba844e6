#include "remote/program_message.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace remote
{
namespace
{

bool isLetter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
bool isWordChar(char c)
{
    return isLetter(c) || isDigit(c) || c == '_';
}
bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}
bool isSuffixChar(char c)
{
    return isWordChar(c) || c == '/' || c == '.' || c == '-';
}

// A unit suffix: units (letters, then an optional exponent such as 2 or -1)
// joined by '/' or '.', optionally opening with '/', e.g. "MV", "V/S", "M.S-2".
bool wellFormedSuffix(std::string_view suffix)
{
    size_t at = suffix.starts_with('/') ? 1 : 0;
    for (;;) {
        const size_t letters = at;
        while (at < suffix.size() && isLetter(suffix[at]))
            ++at;
        if (at == letters)
            return false;
        if (at < suffix.size() && suffix[at] == '-')
            ++at;
        const size_t digits = at;
        while (at < suffix.size() && isDigit(suffix[at]))
            ++at;
        if (suffix[at - 1] == '-' && at == digits)
            return false;
        if (at == suffix.size())
            return true;
        if (suffix[at] != '/' && suffix[at] != '.')
            return false;
        ++at;
    }
}

std::string upper(std::string_view text)
{
    std::string result(text);
    for (char &c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

class Parser
{
  public:
    explicit Parser(std::string_view line) : line_(line) {}

    std::optional<std::vector<ProgramUnit>> units(ScpiError *error)
    {
        std::vector<ProgramUnit> result;
        for (;;) {
            skipSpaces();
            if (atEnd())
                return result;
            if (peek() == ';') {
                ++at_;
                continue;
            }
            ProgramUnit unit;
            if (!parseUnit(&unit, error))
                return std::nullopt;
            result.push_back(std::move(unit));
        }
    }

  private:
    bool atEnd() const { return at_ >= line_.size(); }
    char peek() const { return atEnd() ? '\0' : line_[at_]; }
    bool atUnitEnd() const { return atEnd() || peek() == ';'; }
    void skipSpaces()
    {
        while (!atEnd() && isSpace(peek()))
            ++at_;
    }

    bool fail(ScpiError *error, ScpiError what)
    {
        *error = std::move(what);
        return false;
    }

    bool parseUnit(ProgramUnit *unit, ScpiError *error)
    {
        if (peek() == '*') {
            unit->common = true;
            ++at_;
        } else if (peek() == ':') {
            unit->absolute = true;
            ++at_;
        }
        for (;;) {
            std::string mnemonic;
            if (!parseMnemonic(&mnemonic, error))
                return false;
            unit->nodes.push_back(std::move(mnemonic));
            if (unit->common || peek() != ':')
                break;
            ++at_;
        }
        if (peek() == '?') {
            unit->query = true;
            ++at_;
        }
        if (atUnitEnd())
            return true;
        if (!isSpace(peek()))
            return fail(error, headerSeparatorError());
        skipSpaces();
        if (atUnitEnd())
            return true;
        return parseParameters(unit, error);
    }

    bool parseMnemonic(std::string *mnemonic, ScpiError *error)
    {
        if (!isLetter(peek()))
            return fail(error, syntaxError("header expected"));
        const size_t start = at_;
        while (!atEnd() && isWordChar(peek()))
            ++at_;
        if (at_ - start > kMaxMnemonicLength)
            return fail(error, mnemonicTooLong());
        *mnemonic = upper(line_.substr(start, at_ - start));
        return true;
    }

    bool parseParameters(ProgramUnit *unit, ScpiError *error)
    {
        for (;;) {
            Parameter parameter;
            if (!parseParameter(&parameter, error))
                return false;
            unit->parameters.push_back(std::move(parameter));
            skipSpaces();
            if (atUnitEnd())
                return true;
            if (peek() != ',')
                return fail(error, syntaxError("',' or ';' expected"));
            ++at_;
            skipSpaces();
        }
    }

    bool parseParameter(Parameter *parameter, ScpiError *error)
    {
        const char c = peek();
        if (c == '"' || c == '\'')
            return parseString(parameter, error);
        if (isDigit(c) || c == '+' || c == '-' || c == '.')
            return parseNumber(parameter, error);
        if (c == '#' && radixAt(at_ + 1) != 0)
            return parseNonDecimal(parameter, error);
        if (isLetter(c)) {
            const size_t start = at_;
            while (!atEnd() && isWordChar(peek()))
                ++at_;
            parameter->kind = Parameter::Kind::Word;
            parameter->text = upper(line_.substr(start, at_ - start));
            return true;
        }
        return fail(error, syntaxError("parameter expected"));
    }

    bool parseString(Parameter *parameter, ScpiError *error)
    {
        const char quote = peek();
        ++at_;
        std::string text;
        for (;;) {
            if (atEnd())
                return fail(error, stringDataError());
            const char c = line_[at_++];
            if (c == quote) {
                if (peek() != quote)
                    break;
                ++at_;
            }
            text += c;
        }
        parameter->kind = Parameter::Kind::Text;
        parameter->text = std::move(text);
        return true;
    }

    // Decimal numeric data: [+|-] digits [. digits] [E [+|-] digits].
    bool parseNumber(Parameter *parameter, ScpiError *error)
    {
        const size_t start = at_;
        if (peek() == '+' || peek() == '-')
            ++at_;
        const size_t mantissa = at_;
        size_t digits = skipDigits();
        if (peek() == '.') {
            ++at_;
            digits += skipDigits();
        }
        if (digits == 0)
            return fail(error, numericDataError());
        if (peek() == 'e' || peek() == 'E') {
            ++at_;
            if (peek() == '+' || peek() == '-')
                ++at_;
            if (skipDigits() == 0)
                return fail(error, numericDataError());
        }
        double value = 0.0;
        const char *first = line_.data() + mantissa;
        const char *last = line_.data() + at_;
        const auto [end, problem] = std::from_chars(first, last, value);
        if (problem != std::errc() || end != last)
            return fail(error, numericDataError());
        parameter->kind = Parameter::Kind::Number;
        parameter->number = line_[start] == '-' ? -value : value;
        return parseSuffix(parameter, error);
    }

    // The radix a non-decimal number's letter after '#' names (H, Q, B in
    // either case); 0 for another character (block data, refused).
    int radixAt(size_t at) const
    {
        switch (at < line_.size() ? std::toupper(static_cast<unsigned char>(line_[at])) : 0) {
        case 'H':
            return 16;
        case 'Q':
            return 8;
        case 'B':
            return 2;
        default:
            return 0;
        }
    }

    // Non-decimal numeric data: #H hexadecimal, #Q octal or #B binary
    // digits, an unsigned whole number with no suffix (#H012F7239).
    bool parseNonDecimal(Parameter *parameter, ScpiError *error)
    {
        const int radix = radixAt(at_ + 1);
        at_ += 2;
        double value = 0.0;
        size_t digits = 0;
        for (int digit; !atEnd() && (digit = digitValue(peek())) >= 0 && digit < radix; ++at_, ++digits)
            value = value * radix + digit;
        if (digits == 0 || !std::isfinite(value) || !(atUnitEnd() || isSpace(peek()) || peek() == ','))
            return fail(error, numericDataError());
        parameter->kind = Parameter::Kind::Number;
        parameter->number = value;
        return true;
    }

    static int digitValue(char c)
    {
        if (isDigit(c))
            return c - '0';
        const int letter = std::toupper(static_cast<unsigned char>(c));
        return letter >= 'A' && letter <= 'F' ? letter - 'A' + 10 : -1;
    }

    // A unit suffix after a number, white space allowed between them.
    bool parseSuffix(Parameter *parameter, ScpiError *error)
    {
        const size_t afterNumber = at_;
        skipSpaces();
        if (!isLetter(peek()) && peek() != '/') {
            const bool separated = at_ > afterNumber || atUnitEnd() || peek() == ',';
            at_ = afterNumber;
            return separated || fail(error, numericDataError());
        }
        const size_t start = at_;
        while (!atEnd() && isSuffixChar(peek()))
            ++at_;
        const std::string_view suffix = line_.substr(start, at_ - start);
        if (suffix.size() > kMaxSuffixLength)
            return fail(error, suffixTooLong());
        if (!wellFormedSuffix(suffix))
            return fail(error, invalidSuffix(std::string(suffix)));
        parameter->suffix = upper(suffix);
        return true;
    }

    size_t skipDigits()
    {
        const size_t start = at_;
        while (!atEnd() && isDigit(peek()))
            ++at_;
        return at_ - start;
    }

    std::string_view line_;
    size_t at_ = 0;
};

} // namespace

std::optional<std::vector<ProgramUnit>> parseProgramMessage(std::string_view line, ScpiError *error)
{
    for (const char c : line)
        if (c != '\t' && (c < 0x20 || c > 0x7E)) {
            *error = invalidCharacter();
            return std::nullopt;
        }
    return Parser(line).units(error);
}

} // namespace remote
