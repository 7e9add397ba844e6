// A command's parameters read as the value it expects, with the SCPI error
// for a missing, surplus, mistyped or refused one; and numbers as answered.
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "remote/program_message.h"
#include "remote/scpi_error.h"

namespace remote
{

// A numeric control's limits and its value at load, which the words
// MINimum, MAXimum and DEFault name.
struct Limits {
    double minimum = 0.0;
    double maximum = 0.0;
    double initial = 0.0;
};

// Exactly one number within the limits, or a word naming one of them. A
// number outside is refused with -222, never clamped; negative zero comes
// back as zero.
std::variant<double, ScpiError> numberWithin(const std::vector<Parameter> &parameters, const Limits &limits);

// Exactly one word naming one of the limits: a query's parameter.
std::variant<double, ScpiError> namedLimit(const std::vector<Parameter> &parameters, const Limits &limits);

// Exactly one number, rounded to the nearest integer, within minimum..maximum.
std::variant<int, ScpiError> integerWithin(const std::vector<Parameter> &parameters, int minimum,
                                           int maximum);

// Exactly one of ON, OFF, a number (0 once rounded to the nearest integer
// is OFF, any other is ON), or a word of `words` (short or long form, e.g.
// {"PARallel", 1}).
using NamedValue = std::pair<const char *, int>;
std::variant<int, ScpiError> booleanOrWord(const std::vector<Parameter> &parameters,
                                           const std::vector<NamedValue> &words = {});

// Exactly one quoted string.
std::variant<std::string, ScpiError> quotedText(const std::vector<Parameter> &parameters);

// No parameter at all.
std::optional<ScpiError> noParameters(const std::vector<Parameter> &parameters);

// The shortest text that reads back as the same double.
std::string formatNumber(double value);

// SCPI's "not a number": what a measurement query answers while the panel
// shows no number.
inline constexpr const char *kNotANumber = "9.91E+37";

// A measurement as answered: formatNumber, or kNotANumber when there is none (NaN).
std::string formatMeasurement(double value);

// Whether a word parameter names the mnemonic (short or long form of e.g. "MAXimum").
bool wordMatches(const std::string &word, const char *mnemonic);

} // namespace remote
