#!/usr/bin/python3
"""How long a chip that stops answering holds the program's user-interface thread.

Runs the program on an emulated FT232R (vorx-usb-emulator under
umockdev-wrapper) with its remote interface, and probes the user-interface
thread with `SYST:CONN?` every few milliseconds on its one remote
connection: a remote line runs on that thread between events, so the round
trip of each probe is how long the thread was busy before it could answer. It then makes the chip stop answering (the
control socket's `hang`), moves a slider over SCPI so that a write meets the
silent chip, keeps probing while the watchdog tries to open the chip again,
lets the chip answer again and waits for the board to come back.

Usage: scripts/measure-hung-chip.py [--hang-ms N] [--build DIR]
Prints the longest and the median probe round trip answered before the hang,
while the chip is silent, while the board is opened again and brought to the
panel, and after, and the time from the chip answering again to SYST:CONN? 1.
"""

import argparse
import os
import socket
import statistics
import sys
import time

from vorx_program import EmulatedChipProgram

PROBE_INTERVAL_S = 0.005
STARTUP_TIMEOUT_S = 60
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SETTINGS = os.path.join(ROOT, "scripts", "complete-settings.cfg")


class Scpi:
    def __init__(self, port):
        self.connection = socket.create_connection(("127.0.0.1", port), timeout=30)
        self.pending = b""

    def ask(self, line):
        self.connection.sendall(line.encode() + b"\n")
        while b"\n" not in self.pending:
            chunk = self.connection.recv(4096)
            if not chunk:
                raise RuntimeError("the program closed the connection")
            self.pending += chunk
        answer, self.pending = self.pending.split(b"\n", 1)
        return answer.decode()


def control(path, command):
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as chip:
        chip.settimeout(10)
        chip.connect(path)
        chip.sendall(command.encode() + b"\n")
        reply = b""
        while not reply.endswith(b"\n"):
            chunk = chip.recv(4096)
            if not chunk:
                break
            reply += chunk
    if reply.strip() != b"ok":
        raise RuntimeError(f"control '{command}': {reply!r}")


class Probes:
    """Asks SYST:CONN? over and over on the program's one remote connection;
    keeps each (send time, round trip) and the last answer."""

    def __init__(self, scpi):
        self.scpi = scpi
        self.samples = []
        self.connected = None

    def ask(self, line):
        sent = time.monotonic()
        answer = self.scpi.ask(line)
        self.samples.append((sent, time.monotonic() - sent))
        return answer

    def run(self, seconds, stop_when=None):
        """Probes for `seconds`, or until the connection state is `stop_when`; True when it was."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.connected = self.ask("SYST:CONN?")
            if stop_when is not None and self.connected == stop_when:
                return True
            time.sleep(PROBE_INTERVAL_S)
        return stop_when is None

    def ended_between(self, start, end):
        """The round trips of the probes answered from `start` up to `end`."""
        return [trip for sent, trip in self.samples if start < sent + trip <= end]


def figures(name, trips):
    if not trips:
        return f"{name:>30}: no probe answered"
    return (f"{name:>30}: longest {max(trips) * 1000:7.1f} ms, median {statistics.median(trips) * 1000:6.1f} ms, "
            f"{len(trips)} probes")


def measure(port, socket_path, hang_ms):
    probes = Probes(Scpi(port))
    if not probes.run(30, stop_when="1"):
        raise RuntimeError("the board never connected")
    steady = time.monotonic()
    probes.run(3)
    hang_start = time.monotonic()
    control(socket_path, f"hang {hang_ms}")
    probes.ask("DATA:VTH -0.5;*OPC?")
    answers_again = hang_start + hang_ms / 1000
    lost = probes.run(answers_again - time.monotonic(), stop_when="0")
    probes.run(answers_again - time.monotonic())
    back = probes.run(10, stop_when="1")
    reconnected = time.monotonic()
    probes.run(3)
    print(f"hung chip for {hang_ms} ms; link lost: {'yes' if lost else 'NO'}; "
          f"board back: {'yes' if back else 'NO'} {(reconnected - answers_again) * 1000:.0f} ms "
          "after the chip answered again")
    print(figures("before the hang", probes.ended_between(steady, hang_start)))
    print(figures("while the chip is silent", probes.ended_between(hang_start, answers_again)))
    print(figures("reconnection and replay", probes.ended_between(answers_again, reconnected)))
    print(figures("after the board is back", probes.ended_between(reconnected, float("inf"))))
    return 0 if lost and back else 1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--hang-ms", type=int, default=3000)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    options = parser.parse_args()
    vorx = EmulatedChipProgram(os.path.abspath(options.build), ["--adc", "3=0.362"], SETTINGS, STARTUP_TIMEOUT_S)
    try:
        return measure(vorx.port, vorx.control_path, options.hang_ms)
    finally:
        vorx.close()


if __name__ == "__main__":
    sys.exit(main())
