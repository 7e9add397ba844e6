#!/usr/bin/python3
"""How long a board plugged in again takes to hold the panel once more.

Runs the program on an emulated FT232R that keeps USB time
(vorx-usb-emulator --usb-timing under umockdev-wrapper) with its remote
interface. Many times over, it pulls the chip's plug through the emulator's
control socket, waits until the program shows the board gone, plugs the chip
in again and polls the chip's own record (the control socket's `state`)
until the chip holds what the panel shows: asynchronous bit-bang mode with
its output mask, both DACs set up, the register the panel reports (REG?) and
the sixteen DAC codes the panel's slider values give (soak/expected_board.py).

Usage: scripts/measure-replug.py [--runs N] [--seed S] [--build DIR]
Prints the shortest, the median, the 90th percentile and the longest time
from the plug-in to the chip in bit-bang mode (the program has opened it at
the watchdog's tick), from the plug-in to the chip holding the panel, and
between the two (the replay). Exits 1 when a plug-in was not followed by the
panel within 10 s.
"""

import argparse
import os
import random
import statistics
import sys
import time

from vorx_program import EmulatedChipProgram

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "scripts", "soak"))
from expected_board import expected_codes  # noqa: E402
from links import BoardControl, NoAnswer, open_scpi  # noqa: E402

STARTUP_TIMEOUT_S = 60
SETTINGS = os.path.join(ROOT, "scripts", "complete-settings.cfg")
SCPI_TIMEOUT_S = 20
BACK_TIMEOUT_S = 10
POLL_INTERVAL_S = 0.002
# After the program shows the board gone, the plug-in comes at a random moment of the watchdog's
# half-second period.
OUT_AFTER_GONE_S = (0.05, 0.55)
ASYNC_BIT_BANG = 1
OUTPUT_MASK = 0xBF
# A serial number of its own, so that a copy elsewhere on the machine, guarding its own board, does not
# keep it out.
CHIP = f"VORX_4270-EV:REPLUG{os.getpid()}"


class Panel:
    """What the chip must hold to hold the panel, as the program reports it."""

    def __init__(self, scpi):
        scpi.ask("*OPC?")
        self.register = int(scpi.ask("REG?"))
        self.codes = expected_codes(scpi)

    def opened(self, state):
        return state.plugged and state.bit_mode == ASYNC_BIT_BANG and state.mask == OUTPUT_MASK

    def held(self, state):
        return (self.opened(state) and state.set_up == (True, True) and state.register == self.register
                and state.codes == self.codes)


def wait_until(condition, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.01)
    return False


def one_replug(scpi, chip, panel, out_s):
    """Unplug, plug, poll: (seconds to opened, seconds to the panel held), None where not reached."""
    chip.command("unplug")
    if not wait_until(lambda: scpi.ask("SYST:CONN?") == "0", BACK_TIMEOUT_S):
        raise RuntimeError("the program did not see the board gone")
    time.sleep(out_s)
    plugged_in = time.monotonic()
    chip.command("plug")
    opened = None
    deadline = plugged_in + BACK_TIMEOUT_S
    while time.monotonic() < deadline:
        try:
            state = chip.state()
        except NoAnswer:
            continue
        now = time.monotonic() - plugged_in
        if opened is None and panel.opened(state):
            opened = now
        if panel.held(state):
            return opened, now
        time.sleep(POLL_INTERVAL_S)
    return opened, None


def figures(name, seconds):
    if not seconds:
        return f"{name:>38}: none"
    ordered = sorted(seconds)
    p90 = ordered[min(len(ordered) - 1, round(0.9 * (len(ordered) - 1)))]
    return (f"{name:>38}: shortest {ordered[0] * 1000:4.0f} ms, median {statistics.median(ordered) * 1000:4.0f} ms, "
            f"90th percentile {p90 * 1000:4.0f} ms, longest {ordered[-1] * 1000:4.0f} ms")


def measure(port, socket_path, runs, rng):
    scpi = open_scpi(port, SCPI_TIMEOUT_S)
    chip = BoardControl(socket_path)
    if not wait_until(lambda: scpi.ask("SYST:CONN?") == "1", STARTUP_TIMEOUT_S):
        raise RuntimeError("the board never connected")
    panel = Panel(scpi)
    if not wait_until(lambda: panel.held(chip.state()), BACK_TIMEOUT_S):
        raise RuntimeError("the board does not hold the panel after start-up")
    to_open, to_panel, replays, missed = [], [], [], 0
    for _ in range(runs):
        opened, held = one_replug(scpi, chip, panel, rng.uniform(*OUT_AFTER_GONE_S))
        if opened is not None:
            to_open.append(opened)
        if held is None:
            missed += 1
        else:
            to_panel.append(held)
            if opened is not None:
                replays.append(held - opened)
    print(f"{runs} plug-ins on the emulated chip with USB time; {missed} not followed by the panel "
          f"within {BACK_TIMEOUT_S} s")
    print(figures("plug-in to the chip opened", to_open))
    print(figures("plug-in to the board holding the panel", to_panel))
    print(figures("opened to the panel held (replay)", replays))
    return 0 if missed == 0 else 1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=40)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    options = parser.parse_args()
    vorx = EmulatedChipProgram(os.path.abspath(options.build), ["--chip", CHIP, "--usb-timing"], SETTINGS,
                               STARTUP_TIMEOUT_S)
    try:
        return measure(vorx.port, vorx.control_path, options.runs, random.Random(options.seed))
    finally:
        vorx.close()


if __name__ == "__main__":
    sys.exit(main())
