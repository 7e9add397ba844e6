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

// A number without a unit suffix: no parameter here takes a unit.
std::variant<double, ScpiError> plainNumber(const Parameter &parameter)
{
    if (parameter.kind != Parameter::Kind::Number)
        return dataTypeError("number expected");
    if (!parameter.suffix.empty())
        return suffixNotAllowed(parameter.suffix);
    return parameter.number;
}

std::variant<double, ScpiError> limitNamed(const std::string &word, const Limits &limits)
{
    if (wordMatches(word, "MINimum"))
        return limits.minimum;
    if (wordMatches(word, "MAXimum"))
        return limits.maximum;
    if (wordMatches(word, "DEFault"))
        return limits.initial;
    return illegalParameterValue(word);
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

std::variant<double, ScpiError> numberWithin(const std::vector<Parameter> &parameters, const Limits &limits)
{
    if (const auto error = exactlyOne(parameters))
        return *error;
    const Parameter &parameter = parameters.front();
    // DEFault may lie outside the range now (Tap 2's value at load, above what the other taps leave).
    const auto number =
        parameter.kind == Parameter::Kind::Word ? limitNamed(parameter.text, limits) : plainNumber(parameter);
    if (std::holds_alternative<ScpiError>(number))
        return number;
    const double value = std::get<double>(number);
    if (!std::isfinite(value) || value < limits.minimum || value > limits.maximum)
        return dataOutOfRange(formatNumber(limits.minimum) + " to " + formatNumber(limits.maximum));
    return value + 0.0; // -0 + 0 is +0
}

std::variant<double, ScpiError> namedLimit(const std::vector<Parameter> &parameters, const Limits &limits)
{
    if (const auto error = exactlyOne(parameters))
        return *error;
    if (parameters.front().kind != Parameter::Kind::Word)
        return dataTypeError("MINimum, MAXimum or DEFault expected");
    return limitNamed(parameters.front().text, limits);
}

std::variant<int, ScpiError> integerWithin(const std::vector<Parameter> &parameters, int minimum, int maximum)
{
    if (const auto error = exactlyOne(parameters))
        return *error;
    const auto number = plainNumber(parameters.front());
    if (const auto *error = std::get_if<ScpiError>(&number))
        return *error;
    const double rounded = std::round(std::get<double>(number));
    if (!(rounded >= minimum && rounded <= maximum))
        return dataOutOfRange(std::to_string(minimum) + " to " + std::to_string(maximum));
    return static_cast<int>(rounded);
}

std::variant<int, ScpiError> booleanOrWord(const std::vector<Parameter> &parameters,
                                           const std::vector<NamedValue> &words)
{
    if (const auto error = exactlyOne(parameters))
        return *error;
    const Parameter &parameter = parameters.front();
    switch (parameter.kind) {
    case Parameter::Kind::Number: {
        const auto number = plainNumber(parameter);
        if (const auto *error = std::get_if<ScpiError>(&number))
            return *error;
        return std::round(std::get<double>(number)) != 0.0 ? 1 : 0;
    }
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
