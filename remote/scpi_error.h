// An entry of the SCPI error queue: a standard code and its text, optionally
// followed by a detail after a semicolon.
#pragma once

#include <string>

namespace remote
{

struct ScpiError {
    int code = 0;
    std::string text;

    bool operator==(const ScpiError &) const = default;
};

// The standard errors the interface reports.
ScpiError invalidCharacter(const std::string &detail = {});       // -101
ScpiError syntaxError(const std::string &detail = {});            // -102
ScpiError dataTypeError(const std::string &detail = {});          // -104
ScpiError parameterNotAllowed();                                  // -108
ScpiError missingParameter();                                     // -109
ScpiError headerSeparatorError();                                 // -111
ScpiError mnemonicTooLong();                                      // -112
ScpiError undefinedHeader(const std::string &detail = {});        // -113
ScpiError headerSuffixOutOfRange(const std::string &detail = {}); // -114
ScpiError numericDataError(const std::string &detail = {});       // -120
ScpiError stringDataError();                                      // -150
ScpiError executionError(const std::string &detail = {});         // -200
ScpiError settingsConflict(const std::string &detail = {});       // -221
ScpiError dataOutOfRange(const std::string &detail = {});         // -222
ScpiError illegalParameterValue(const std::string &detail = {});  // -224
ScpiError fileNameNotFound(const std::string &detail = {});       // -256
ScpiError fileNameError(const std::string &detail = {});          // -257
ScpiError queueOverflow();                                        // -350
ScpiError inputBufferOverrun();                                   // -363

// The form SYSTem:ERRor? answers: <code>,"<text>".
std::string formatError(const ScpiError &error);

} // namespace remote
