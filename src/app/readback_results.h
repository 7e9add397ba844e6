// What each read-back tick found, handed to whoever listens to it (the
// monitors). The read-back does not know who listens; listeners only receive
// values and never talk to the board themselves.
#pragma once

#include <functional>
#include <string>

struct ReadbackResult {
    unsigned long sequence;       // the read-back's number, counted from 1 as each one starts
    double dutyCycle1;            // PANELMAIN_ADC1 as shown
    double dutyCycle2;            // PANELMAIN_ADC2 as shown
    double dieTemperature;        // degrees Celsius
    bool boardConnected;          // the USB indicator was on
    std::string boardDescription; // of the connected board; empty while none
    std::string boardSerial;      // its serial number; empty while none
};

using ReadbackListener = std::function<void(const ReadbackResult &)>;

void addReadbackListener(ReadbackListener listener);

// Called by the read-back once per tick with its number, its three readings
// and whether they are measurements of a connected board.
void publishReadbackResult(unsigned long sequence, double dutyCycle1, double dutyCycle2,
                           double dieTemperature, bool boardConnected);

// Forgets every listener (tests).
void clearReadbackListeners();
