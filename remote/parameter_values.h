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

// Exactly one number within minimum..maximum (MINimum and MAXimum name the
// ends). A number outside is refused with -222, never clamped.
std::variant<double, ScpiError> numberWithin(const std::vector<Parameter> &parameters, double minimum,
                                             double maximum);

// Exactly one of 0, 1, ON, OFF, or a word of `words` (short or long form,
// e.g. {"PARallel", 1}).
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
