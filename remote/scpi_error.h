// An entry of the SCPI error queue: a standard code and its text, optionally
// followed by a detail after a semicolon.
#pragma once

#include <string>

#include "remote/scpi_error_list.h"

namespace remote
{

struct ScpiError {
    int code = 0;
    std::string text;

    bool operator==(const ScpiError &) const = default;
};

// SCPI allows an error's text at most this many characters; a longer detail
// (a file name, a header) is cut.
constexpr size_t kMaxErrorTextLength = 255;

// One function per row of the error list, e.g. dataOutOfRange("0 to 0.375").
#define VORX_DECLARE_SCPI_ERROR(name, code, text) ScpiError name(const std::string &detail = {});
VORX_SCPI_ERRORS(VORX_DECLARE_SCPI_ERROR)
#undef VORX_DECLARE_SCPI_ERROR

// Whether the code is a row of the error list.
bool isListedError(int code);

// The form SYSTem:ERRor? answers: <code>,"<text>".
std::string formatError(const ScpiError &error);

} // namespace remote
