// vorx-usb-emulator: runs a command (the program, normally) on FTDI chips
// emulated at the kernel's USB interface, with the evaluation board's model
// behind each chip. Runs under umockdev-wrapper; the command inherits the
// testbed. SIGUSR1 pulls the first chip's plug, or plugs it in again.
//
//   umockdev-wrapper vorx-usb-emulator [--chip DESCRIPTION]... [--adc CHANNEL=VOLTS]...
//       [--bus-log PATH] [--bus-vcd PATH] [--timeout SECONDS] [--until-idle] -- COMMAND [ARGUMENT]...
//
// --until-idle ends the command once the first chip's board shows the idle
// pattern of start-up: both DACs set up and every channel loaded.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/bus/bus_decoder.h"
#include "tests/usb_emulation/usb_testbed.h"

namespace {

struct Options {
    std::vector<std::string> descriptions;
    std::vector<std::pair<int, double>> adcInputs;
    std::string busLog;
    std::string busVcd;
    double timeoutSeconds = 0; // 0: none
    bool untilIdle = false;
    std::vector<char *> command;
};

constexpr auto kPollInterval = std::chrono::milliseconds(5);
constexpr auto kGraceAfterTerm = std::chrono::seconds(2);

volatile std::sig_atomic_t plugToggles = 0;
volatile std::sig_atomic_t stopRequested = 0;

void onPlugSignal(int) { plugToggles = plugToggles + 1; }
void onStopSignal(int) { stopRequested = 1; }

int usage(const char *name)
{
    std::fprintf(stderr,
                 "usage: umockdev-wrapper %s [--chip DESCRIPTION]... [--adc CHANNEL=VOLTS]... [--bus-log PATH]\n"
                 "           [--bus-vcd PATH] [--timeout SECONDS] [--until-idle] -- COMMAND [ARGUMENT]...\n",
                 name);
    return 2;
}

bool parse(int argc, char **argv, Options &options)
{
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
        if (i + 1 >= argc)
            return false;
        const char *value = argv[++i];
        if (option == "--chip") {
            options.descriptions.push_back(value);
        } else if (option == "--adc") {
            int channel = -1;
            double volts = 0;
            if (std::sscanf(value, "%d=%lf", &channel, &volts) != 2 || channel < 0 || channel >= vboard::kAdcInputs)
                return false;
            options.adcInputs.emplace_back(channel, volts);
        } else if (option == "--bus-log") {
            options.busLog = value;
        } else if (option == "--bus-vcd") {
            options.busVcd = value;
        } else if (option == "--timeout") {
            options.timeoutSeconds = std::atof(value);
        } else {
            return false;
        }
    }
    if (options.descriptions.empty())
        options.descriptions.push_back("VORX_4270-EV");
    options.command.push_back(nullptr);
    return options.command.size() > 1;
}

std::FILE *openOrNull(const std::string &path) { return path.empty() ? nullptr : std::fopen(path.c_str(), "w"); }

void printChip(usbemu::EmulatedFtdiChip &chip)
{
    const auto divisor = chip.baudDivisor();
    std::fprintf(stderr, "vorx-usb-emulator: chip \"%s\": bit mode %u, mask 0x%02X, baud divisor ",
                 chip.strings().description.c_str(), chip.bitMode(), chip.bitMask());
    if (divisor)
        std::fprintf(stderr, "wValue 0x%04X wIndex 0x%04X\n", divisor->value, divisor->index);
    else
        std::fprintf(stderr, "never set\n");
    chip.withBoard([](vboard::BoardModel &board) {
        std::fprintf(stderr, "vorx-usb-emulator:   register 0x%08X, DACs set up %d %d, DAC codes",
                     board.controlRegister(), board.dacSetUp(0), board.dacSetUp(1));
        for (int channel = 0; channel < vboard::kDacChannels; ++channel)
            std::fprintf(stderr, " %d", board.dacCode(channel));
        std::fprintf(stderr, "\n");
    });
}

// Both DACs set up and a word for every channel since power-on.
bool showsIdlePattern(usbemu::EmulatedFtdiChip &chip)
{
    bool idle = false;
    chip.withBoard([&idle](vboard::BoardModel &board) {
        bool loaded[vboard::kDacChannels] = {};
        for (const vboard::DacWord &word : board.dacHistory())
            if (!bus::isDacSetUpWord(word.word))
                loaded[word.chip * 8 + (word.word >> 12)] = true;
        idle = board.dacSetUp(0) && board.dacSetUp(1) && std::all_of(std::begin(loaded), std::end(loaded), [](bool b) {
                   return b;
               });
    });
    return idle;
}

// Waits for the child, passing on stop requests and plug toggles; ends it
// after the timeout or, when asked, at the idle pattern. Returns its exit
// status, or 0 when it was ended at the idle pattern.
int supervise(pid_t child, const Options &options, usbemu::UsbTestbed &testbed, usbemu::EmulatedFtdiChip &first)
{
    const auto start = std::chrono::steady_clock::now();
    std::sig_atomic_t handledToggles = 0;
    bool plugged = true;
    bool terminated = false;
    bool reachedIdle = false;
    std::chrono::steady_clock::time_point terminatedAt;
    for (;;) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            if (reachedIdle)
                return 0;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        const auto now = std::chrono::steady_clock::now();
        const bool timedOut = options.timeoutSeconds > 0 &&
                              now - start > std::chrono::duration<double>(options.timeoutSeconds);
        if (!terminated && options.untilIdle && plugged && showsIdlePattern(first))
            reachedIdle = true;
        if (!terminated && (stopRequested || timedOut || reachedIdle)) {
            kill(child, SIGTERM);
            terminated = true;
            terminatedAt = now;
        } else if (terminated && now - terminatedAt > kGraceAfterTerm) {
            kill(child, SIGKILL);
        }
        while (handledToggles != plugToggles) {
            ++handledToggles;
            if (plugged) {
                testbed.unplug(first);
            } else {
                first.powerOn();
                testbed.plug(first);
            }
            plugged = !plugged;
            std::fprintf(stderr, "vorx-usb-emulator: chip \"%s\" %s\n", first.strings().description.c_str(),
                         plugged ? "plugged in" : "unplugged");
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    if (!parse(argc, argv, options))
        return usage(argv[0]);
    if (!usbemu::UsbTestbed::preloadActive()) {
        std::fprintf(stderr, "vorx-usb-emulator: run me under umockdev-wrapper, so that libusb sees the emulated "
                             "chips (scripts/run-emulated-usb.sh does)\n");
        return 2;
    }
    std::signal(SIGUSR1, onPlugSignal);
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);

    usbemu::UsbTestbed testbed;
    std::vector<std::unique_ptr<usbemu::EmulatedFtdiChip>> chips;
    for (size_t i = 0; i < options.descriptions.size(); ++i) {
        auto chip = std::make_unique<usbemu::EmulatedFtdiChip>(
            usbemu::ChipStrings{"FTDI", options.descriptions[i], "EMU" + std::to_string(i + 1)});
        if (i == 0)
            chip->logTo(openOrNull(options.busLog), openOrNull(options.busVcd));
        for (const auto &[channel, volts] : options.adcInputs)
            chip->setAdcInput(channel, volts);
        testbed.plug(*chip);
        chips.push_back(std::move(chip));
    }

    const pid_t child = fork();
    if (child < 0) {
        std::perror("vorx-usb-emulator: fork");
        return 1;
    }
    if (child == 0) {
        execvp(options.command[0], options.command.data());
        std::fprintf(stderr, "vorx-usb-emulator: cannot run %s: %s\n", options.command[0], std::strerror(errno));
        std::_Exit(127);
    }
    const int status = supervise(child, options, testbed, *chips.front());
    for (const auto &chip : chips)
        printChip(*chip);
    return status;
}
