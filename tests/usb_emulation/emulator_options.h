// The command line of vorx-usb-emulator (see emulator_main.cpp).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace usbemu
{

struct EmulatorOptions {
    std::vector<std::string> descriptions;         // one chip each; one default chip when none is given
    std::vector<std::string> serialNumbers;        // of each chip: as given, or EMU1, EMU2, ... by place
    std::vector<std::pair<int, double>> adcInputs; // channel, volts
    std::string busLog;
    std::string busVcd;
    double timeoutSeconds = 0; // 0: none
    bool untilIdle = false;
    bool usbTiming = false;                             // the chips keep USB time
    std::optional<std::chrono::milliseconds> replugOut; // SIGUSR1 replugs after this instead of toggling
    std::string controlPath;                            // empty: no control socket
    std::vector<char *> command;                        // ends with a null pointer, for execvp
};

// The options, or nothing when the command line is not one the emulator takes.
std::optional<EmulatorOptions> parseEmulatorOptions(int argc, char **argv);

} // namespace usbemu
