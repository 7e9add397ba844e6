// Every error the remote interface reports, one row each: the function that
// makes it, its standard code and its standard text. The README's table of
// codes describes the same rows.
#pragma once

#define VORX_SCPI_ERRORS(X)                                                                                  \
    X(invalidCharacter, -101, "Invalid character")                                                           \
    X(syntaxError, -102, "Syntax error")                                                                     \
    X(dataTypeError, -104, "Data type error")                                                                \
    X(parameterNotAllowed, -108, "Parameter not allowed")                                                    \
    X(missingParameter, -109, "Missing parameter")                                                           \
    X(headerSeparatorError, -111, "Header separator error")                                                  \
    X(mnemonicTooLong, -112, "Program mnemonic too long")                                                    \
    X(undefinedHeader, -113, "Undefined header")                                                             \
    X(headerSuffixOutOfRange, -114, "Header suffix out of range")                                            \
    X(numericDataError, -120, "Numeric data error")                                                          \
    X(invalidSuffix, -131, "Invalid suffix")                                                                 \
    X(suffixTooLong, -134, "Suffix too long")                                                                \
    X(suffixNotAllowed, -138, "Suffix not allowed")                                                          \
    X(stringDataError, -150, "String data error")                                                            \
    X(executionError, -200, "Execution error")                                                               \
    X(settingsConflict, -221, "Settings conflict")                                                           \
    X(dataOutOfRange, -222, "Data out of range")                                                             \
    X(illegalParameterValue, -224, "Illegal parameter value")                                                \
    X(fileNameNotFound, -256, "File name not found")                                                         \
    X(fileNameError, -257, "File name error")                                                                \
    X(queueOverflow, -350, "Queue overflow")                                                                 \
    X(inputBufferOverrun, -363, "Input buffer overrun")
