// vorx-usb-emulator: runs a command (the program, normally) on FTDI chips
// emulated at the kernel's USB interface, with the evaluation board's model
// behind each chip. Runs under umockdev-wrapper; the command inherits the
// testbed.
//
//   umockdev-wrapper vorx-usb-emulator [--chip DESCRIPTION]... [--adc CHANNEL=VOLTS]...
//       [--bus-log PATH] [--bus-vcd PATH] [--timeout SECONDS] [--until-idle]
//       [--replug-ms MS] [--control PATH] [--usb-timing] -- COMMAND [ARGUMENT]...
//
// --chip         a chip reporting this description and serial number, DESCRIPTION[:SERIAL]
//                (VORX_4270-EV unless given; serial EMUn, n its place, unless given; repeat for more)
// --adc          an input of the board's ADC (channel 3 is the die temperature)
// --bus-log      the decoded log of what the first chip received; --bus-vcd a VCD trace of its lines
// --timeout      ends the command after this long
// --until-idle   ends the command once the first chip's board shows the idle
//                pattern of start-up: both DACs set up and every channel loaded
// --replug-ms    SIGUSR1 pulls the first chip's plug for MS ms (at least 10),
//                then plugs it in again, powered on, as a new device. Without
//                it, SIGUSR1 pulls the plug, and plugs it in again at the next one.
// --control      listens for command lines at this Unix-domain stream socket
//                (removed at exit): replug, unplug, plug, burst, hang, midframe
//                and state, each on the first chip; see control_commands.h.
// --usb-timing   the chips keep USB time: each transfer completes at the end
//                of the 1 ms full-speed frame it is scheduled in, and the
//                bit-bang bytes are clocked out at the rate the divisor gives
//                (see README.md)
//
// Exit status: the command's (128 + the signal when a signal ended it), or 2
// for a usage error. When the emulator ended the command (timeout, idle
// pattern, SIGINT or SIGTERM to the emulator), an exit with 0 or by that
// SIGTERM counts as 0.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/bus/bus_decoder.h"
#include "tests/usb_emulation/chip_controller.h"
#include "tests/usb_emulation/control_commands.h"
#include "tests/usb_emulation/control_socket.h"
#include "tests/usb_emulation/emulator_options.h"
#include "tests/usb_emulation/usb_testbed.h"

namespace
{

using usbemu::ChipController;
using usbemu::EmulatorOptions;

constexpr auto kPollInterval = std::chrono::milliseconds(5);
// Longer than the program's own ending: up to 2 s to send what it has queued,
// then its save, both slow under the sanitizers.
constexpr auto kGraceAfterTerm = std::chrono::seconds(10);

volatile std::sig_atomic_t plugSignals = 0;
volatile std::sig_atomic_t stopRequested = 0;

void onPlugSignal(int)
{
    plugSignals = plugSignals + 1;
}
void onStopSignal(int)
{
    stopRequested = 1;
}

int usage(const char *name)
{
    std::fprintf(stderr,
                 "usage: umockdev-wrapper %s [--chip DESCRIPTION[:SERIAL]]... [--adc CHANNEL=VOLTS]... "
                 "[--bus-log PATH]\n"
                 "           [--bus-vcd PATH] [--timeout SECONDS] [--until-idle] [--replug-ms MS (>= 10)]\n"
                 "           [--control PATH] [--usb-timing] -- COMMAND [ARGUMENT]...\n",
                 name);
    return 2;
}

std::FILE *openOrNull(const std::string &path)
{
    return path.empty() ? nullptr : std::fopen(path.c_str(), "w");
}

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
        idle = board.dacSetUp(0) && board.dacSetUp(1) &&
               std::all_of(std::begin(loaded), std::end(loaded), [](bool b) { return b; });
    });
    return idle;
}

// The emulator's status for the command's: a command the emulator ended
// that exits with 0 or dies of the SIGTERM it was sent has ended cleanly.
int exitStatus(int status, bool endedByUs)
{
    if (endedByUs && WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
        return 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Each SIGUSR1 since the last call: a replug with --replug-ms, else a toggle.
void handlePlugSignals(std::sig_atomic_t &handled, const EmulatorOptions &options, ChipController &first,
                       ChipController::Clock::time_point now)
{
    for (; handled != plugSignals; ++handled) {
        if (options.replugOut)
            first.replug(*options.replugOut, now);
        else if (first.plugged())
            first.unplug();
        else
            first.plug();
    }
}

// Waits for the command, passing on stop requests, plug signals and the
// control socket's commands; ends it after the timeout or, when asked, at
// the idle pattern. Returns the emulator's exit status.
int supervise(pid_t child, const EmulatorOptions &options, ChipController &first,
              usbemu::ControlSocket *control)
{
    const auto start = ChipController::Clock::now();
    std::sig_atomic_t handledSignals = 0;
    bool terminated = false;
    ChipController::Clock::time_point terminatedAt;
    for (;;) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return exitStatus(status, terminated);
        const auto now = ChipController::Clock::now();
        const bool timedOut =
            options.timeoutSeconds > 0 && now - start > std::chrono::duration<double>(options.timeoutSeconds);
        const bool idle =
            !terminated && options.untilIdle && first.plugged() && showsIdlePattern(first.chip());
        if (!terminated && (stopRequested || timedOut || idle)) {
            kill(child, SIGTERM);
            terminated = true;
            terminatedAt = now;
        } else if (terminated && now - terminatedAt > kGraceAfterTerm) {
            kill(child, SIGKILL);
        }
        handlePlugSignals(handledSignals, options, first, now);
        first.poll(now);
        if (control)
            control->serve(kPollInterval, [&first](const std::string &line) {
                return usbemu::answerCommand(line, first, ChipController::Clock::now());
            });
        else
            std::this_thread::sleep_for(kPollInterval);
    }
}

} // namespace

int main(int argc, char **argv)
{
    const std::optional<EmulatorOptions> options = usbemu::parseEmulatorOptions(argc, argv);
    if (!options)
        return usage(argv[0]);
    if (!usbemu::UsbTestbed::preloadActive()) {
        std::fprintf(stderr,
                     "vorx-usb-emulator: run me under umockdev-wrapper, so that libusb sees the emulated "
                     "chips (scripts/run-emulated-usb.sh does)\n");
        return 2;
    }
    std::signal(SIGUSR1, onPlugSignal);
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    // Announced once the signals are handled, so that a script may send them.
    std::unique_ptr<usbemu::ControlSocket> control;
    try {
        if (!options->controlPath.empty()) {
            control = std::make_unique<usbemu::ControlSocket>(options->controlPath);
            std::fprintf(stderr, "vorx-usb-emulator: control socket at %s\n", options->controlPath.c_str());
        }
    } catch (const std::runtime_error &error) {
        std::fprintf(stderr, "vorx-usb-emulator: %s\n", error.what());
        return 1;
    }

    // The chips outlive the testbed, which takes them off the bus as it ends.
    std::vector<std::unique_ptr<usbemu::EmulatedFtdiChip>> chips;
    usbemu::UsbTestbed testbed;
    for (size_t i = 0; i < options->descriptions.size(); ++i) {
        auto chip = std::make_unique<usbemu::EmulatedFtdiChip>(
            usbemu::ChipStrings{"FTDI", options->descriptions[i], options->serialNumbers[i]});
        if (i == 0)
            chip->logTo(openOrNull(options->busLog), openOrNull(options->busVcd));
        chip->keepUsbTime(options->usbTiming);
        for (const auto &[channel, volts] : options->adcInputs)
            chip->setAdcInput(channel, volts);
        testbed.plug(*chip);
        chips.push_back(std::move(chip));
    }
    ChipController first(testbed, *chips.front(), stderr);

    const pid_t child = fork();
    if (child < 0) {
        std::perror("vorx-usb-emulator: fork");
        return 1;
    }
    if (child == 0) {
        execvp(options->command[0], options->command.data());
        std::fprintf(stderr, "vorx-usb-emulator: cannot run %s: %s\n", options->command[0],
                     std::strerror(errno));
        std::_Exit(127);
    }
    const int status = supervise(child, *options, first, control.get());
    for (const auto &chip : chips)
        printChip(*chip);
    return status;
}
