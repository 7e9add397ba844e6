#include "remote/parameter_values.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace remote
{
namespace
{

std::optional<ScpiError> exactlyOne(const std::vector<Parameter> &parameters)
{
    if (parameters.empty())
        return missingParameter();
    if (parameters.size() > 1)
        return parameterNotAllowed();
    return std::nullopt;
}

} // namespace

bool wordMatches(const std::string &word, const char *mnemonic)
{
    std::string shortForm;
    std::string longForm;
    for (const char *c = mnemonic; *c; ++c) {
        const auto letter = static_cast<unsigned char>(*c);
        if (!std::islower(letter))
            shortForm += *c;
        longForm += static_cast<char>(std::toupper(letter));
    }
    return word == shortForm || word == longForm;
}

std::variant<double, ScpiError> numberWithin(const std::vector<Parameter> &parameters, double minimum,
                                             double maximum)
{
    if (const auto error = exactlyOne(parameters))
        return *error;
    const Parameter &parameter = parameters.front();
    if (parameter.kind == Parameter::Kind::Word) {
        if (wordMatches(parameter.text, "MINimum"))
            return minimum;
        if (wordMatches(parameter.text, "MAXimum"))
            return maximum;
        return illegalParameterValue(parameter.text);
    }
    if (parameter.kind != Parameter::Kind::Number)
        return dataTypeError("number expected");
    if (!std::isfinite(parameter.number) || parameter.number < minimum || parameter.number > maximum)
        return dataOutOfRange(formatNumber(minimum) + " to " + formatNumber(maximum));
    return parameter.number;
}

std::variant<int, ScpiError> booleanOrWord(const std::vector<Parameter> &parameters,
                                           const std::vector<NamedValue> &words)
{
    if (const auto error = exactlyOne(parameters))
        return *error;
    const Parameter &parameter = parameters.front();
    switch (parameter.kind) {
    case Parameter::Kind::Number:
        if (parameter.number == 0.0 || parameter.number == 1.0)
            return static_cast<int>(parameter.number);
        return illegalParameterValue("0 or 1 expected");
    case Parameter::Kind::Word:
        if (parameter.text == "ON")
            return 1;
        if (parameter.text == "OFF")
            return 0;
        for (const auto &[mnemonic, value] : words)
            if (wordMatches(parameter.text, mnemonic))
                return value;
        return illegalParameterValue(parameter.text);
    case Parameter::Kind::Text:
        break;
    }
    return dataTypeError("0, 1, ON or OFF expected");
}

std::variant<std::string, ScpiError> quotedText(const std::vector<Parameter> &parameters)
{
    if (const auto error = exactlyOne(parameters))
        return *error;
    if (parameters.front().kind != Parameter::Kind::Text)
        return dataTypeError("quoted string expected");
    return parameters.front().text;
}

std::optional<ScpiError> noParameters(const std::vector<Parameter> &parameters)
{
    if (parameters.empty())
        return std::nullopt;
    return parameterNotAllowed();
}

std::string formatMeasurement(double value)
{
    return std::isnan(value) ? kNotANumber : formatNumber(value);
}

std::string formatNumber(double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

} // namespace remote
