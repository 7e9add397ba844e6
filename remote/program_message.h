// A line of SCPI commands split into its units: the header of each (common
// "*IDN?", or mnemonics "SYST:ERR?"), and its parameters (numbers, words and
// quoted strings). Units are separated by ';'.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "remote/scpi_error.h"

namespace remote
{

struct Parameter {
    enum class Kind { Number, Word, Text };
    Kind kind = Kind::Number;
    double number = 0.0;
    std::string text;   // a word upper-cased; a string's contents without quotes
    std::string suffix; // a number's unit suffix upper-cased, e.g. "MV"; empty when none
};

struct ProgramUnit {
    bool common = false;   // "*" header
    bool absolute = false; // leading ':'
    bool query = false;
    std::vector<std::string> nodes; // upper-cased mnemonics, numeric suffix included
    std::vector<Parameter> parameters;
};

constexpr size_t kMaxMnemonicLength = 12;
constexpr size_t kMaxSuffixLength = 12;

// The units of a line (none for an empty line), or nothing when the line
// breaks the syntax anywhere; *error then tells how.
std::optional<std::vector<ProgramUnit>> parseProgramMessage(std::string_view line, ScpiError *error);

} // namespace remote
