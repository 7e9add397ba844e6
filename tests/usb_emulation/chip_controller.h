// Events on one emulated chip in a testbed, now or after a while: pulling
// its plug and plugging it in again (powered on, as a new device), an error
// burst before it drops off the bus, a spell of not answering, leaving the
// bus in the middle of a write. The emulator drives it from its signal and
// control socket; the time is handed in, so that tests set it.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "platform/virtual_board/control_protocol.h"
#include "tests/usb_emulation/emulated_ftdi_chip.h"
#include "tests/usb_emulation/usb_testbed.h"

namespace usbemu
{

// The shortest time a plug may be out: a real replug takes longer.
constexpr std::chrono::milliseconds kShortestReplug{vboard::kShortestReplugMs};

class ChipController
{
  public:
    using Clock = std::chrono::steady_clock;

    // Each plug and unplug is reported on `log` when it is not null.
    ChipController(UsbTestbed &testbed, EmulatedFtdiChip &chip, std::FILE *log);

    EmulatedFtdiChip &chip() { return chip_; }
    bool plugged() const { return testbed_.plugged(chip_); }

    // Each of these replaces whatever was due.
    void unplug();
    // Powered on and plugged in as a new device; nothing when it is in and
    // has not left the bus.
    void plug();
    // Unplugged now and plugged in again after `out`.
    void replug(Clock::duration out, Clock::time_point now);
    // Every transfer fails for `length`, then the chip is unplugged.
    void burst(Clock::duration length, Clock::time_point now);
    // The chip answers nothing for `length`, then answers again or, with
    // `thenUnplug`, is unplugged.
    void hang(Clock::duration length, bool thenUnplug, Clock::time_point now);
    // The next bulk OUT transfer takes that many bytes, then the chip leaves
    // the bus and is unplugged at the next poll.
    void leaveDuringWrite(uint32_t afterBytes);

    // Unplugs a chip that has left the bus and carries out what is due.
    void poll(Clock::time_point now);

  private:
    enum class Due { Nothing, PlugIn, Unplug, Answer };

    void unplugIfGone();
    void schedule(Due due, Clock::time_point at);
    void report(const char *event);

    UsbTestbed &testbed_;
    EmulatedFtdiChip &chip_;
    std::FILE *log_;
    Due due_ = Due::Nothing;
    Clock::time_point dueAt_;
};

} // namespace usbemu
