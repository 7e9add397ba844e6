#include "remote/scpi_error.h"

namespace remote
{
namespace
{

ScpiError make(int code, const char *text, const std::string &detail)
{
    std::string full = detail.empty() ? std::string(text) : std::string(text) + ";" + detail;
    if (full.size() > kMaxErrorTextLength)
        full.resize(kMaxErrorTextLength);
    return {code, std::move(full)};
}

} // namespace

#define VORX_DEFINE_SCPI_ERROR(name, code, text)                                                             \
    ScpiError name(const std::string &detail)                                                                \
    {                                                                                                        \
        return make(code, text, detail);                                                                     \
    }
VORX_SCPI_ERRORS(VORX_DEFINE_SCPI_ERROR)
#undef VORX_DEFINE_SCPI_ERROR

bool isListedError(int code)
{
#define VORX_LISTED_CODE(name, listed, text) listed,
    constexpr int kCodes[] = {VORX_SCPI_ERRORS(VORX_LISTED_CODE)};
#undef VORX_LISTED_CODE
    for (const int listed : kCodes)
        if (listed == code)
            return true;
    return false;
}

std::string formatError(const ScpiError &error)
{
    std::string quoted;
    for (const char c : error.text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return std::to_string(error.code) + ",\"" + quoted + "\"";
}

} // namespace remote
