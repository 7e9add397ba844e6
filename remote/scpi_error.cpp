#include "remote/scpi_error.h"

namespace remote
{
namespace
{

ScpiError make(int code, const char *text, const std::string &detail)
{
    return {code, detail.empty() ? std::string(text) : std::string(text) + ";" + detail};
}

} // namespace

ScpiError invalidCharacter(const std::string &detail)
{
    return make(-101, "Invalid character", detail);
}
ScpiError syntaxError(const std::string &detail)
{
    return make(-102, "Syntax error", detail);
}
ScpiError dataTypeError(const std::string &detail)
{
    return make(-104, "Data type error", detail);
}
ScpiError parameterNotAllowed()
{
    return make(-108, "Parameter not allowed", {});
}
ScpiError missingParameter()
{
    return make(-109, "Missing parameter", {});
}
ScpiError headerSeparatorError()
{
    return make(-111, "Header separator error", {});
}
ScpiError mnemonicTooLong()
{
    return make(-112, "Program mnemonic too long", {});
}
ScpiError undefinedHeader(const std::string &detail)
{
    return make(-113, "Undefined header", detail);
}
ScpiError headerSuffixOutOfRange(const std::string &detail)
{
    return make(-114, "Header suffix out of range", detail);
}
ScpiError numericDataError(const std::string &detail)
{
    return make(-120, "Numeric data error", detail);
}
ScpiError stringDataError()
{
    return make(-150, "String data error", {});
}
ScpiError executionError(const std::string &detail)
{
    return make(-200, "Execution error", detail);
}
ScpiError settingsConflict(const std::string &detail)
{
    return make(-221, "Settings conflict", detail);
}
ScpiError dataOutOfRange(const std::string &detail)
{
    return make(-222, "Data out of range", detail);
}
ScpiError illegalParameterValue(const std::string &detail)
{
    return make(-224, "Illegal parameter value", detail);
}
ScpiError fileNameNotFound(const std::string &detail)
{
    return make(-256, "File name not found", detail);
}
ScpiError fileNameError(const std::string &detail)
{
    return make(-257, "File name error", detail);
}
ScpiError queueOverflow()
{
    return make(-350, "Queue overflow", {});
}
ScpiError inputBufferOverrun()
{
    return make(-363, "Input buffer overrun", {});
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
