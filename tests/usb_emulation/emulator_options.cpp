#include "tests/usb_emulation/emulator_options.h"

#include <cstdio>
#include <cstdlib>

#include "platform/virtual_board/board_model.h"
#include "tests/usb_emulation/chip_controller.h"
#include "tests/usb_emulation/whole_number.h"

namespace usbemu
{
namespace
{

constexpr const char *kDefaultDescription = "VORX_4270-EV";
constexpr size_t kLongestSerialNumber = 15;

// The option with its value taken in; false when the value is not one it takes.
bool takeValue(const std::string &option, const char *value, EmulatorOptions &options)
{
    if (option == "--chip") {
        // DESCRIPTION[:SERIAL]
        const std::string chip = value;
        const size_t colon = chip.find(':');
        const std::string serial = colon == std::string::npos
                                       ? "EMU" + std::to_string(options.descriptions.size() + 1)
                                       : chip.substr(colon + 1);
        if (chip.empty() || colon == 0 || serial.empty() || serial.size() > kLongestSerialNumber)
            return false;
        options.descriptions.push_back(chip.substr(0, colon));
        options.serialNumbers.push_back(serial);
    } else if (option == "--adc") {
        int channel = -1;
        double volts = 0;
        if (std::sscanf(value, "%d=%lf", &channel, &volts) != 2 || channel < 0 ||
            channel >= vboard::kAdcInputs)
            return false;
        options.adcInputs.emplace_back(channel, volts);
    } else if (option == "--bus-log") {
        options.busLog = value;
    } else if (option == "--bus-vcd") {
        options.busVcd = value;
    } else if (option == "--timeout") {
        options.timeoutSeconds = std::atof(value);
    } else if (option == "--replug-ms") {
        const std::optional<int> ms = wholeNumber(value);
        if (!ms || std::chrono::milliseconds(*ms) < kShortestReplug)
            return false;
        options.replugOut = std::chrono::milliseconds(*ms);
    } else if (option == "--control") {
        options.controlPath = value;
        return !options.controlPath.empty();
    } else {
        return false;
    }
    return true;
}

} // namespace

std::optional<EmulatorOptions> parseEmulatorOptions(int argc, char **argv)
{
    EmulatorOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--") {
            options.command.assign(argv + i + 1, argv + argc);
            break;
        }
        if (option == "--until-idle") {
            options.untilIdle = true;
            continue;
        }
        if (option == "--usb-timing") {
            options.usbTiming = true;
            continue;
        }
        if (i + 1 >= argc || !takeValue(option, argv[++i], options))
            return std::nullopt;
    }
    if (options.command.empty())
        return std::nullopt;
    if (options.descriptions.empty()) {
        options.descriptions.push_back(kDefaultDescription);
        options.serialNumbers.push_back("EMU1");
    }
    options.command.push_back(nullptr);
    return options;
}

} // namespace usbemu
