// Who the instrument is: the fields *IDN? answers and the network
// announcement carries, read afresh each time from the opened board and the
// program's version on the main panel.
#pragma once

#include <string>

namespace remote
{

struct InstrumentIdentity {
    std::string manufacturer;    // "VORXLABS"
    std::string model;           // the board's description, "NO BOARD" before one was opened
    std::string serialNumber;    // "0" before a board was opened
    std::string firmwareVersion; // the program's version, "1.0.9"
    bool operator==(const InstrumentIdentity &) const = default;
};

InstrumentIdentity instrumentIdentity();

// The *IDN? answer: the four fields, comma-separated.
std::string identityAnswer(const InstrumentIdentity &identity);

} // namespace remote
