#!/usr/bin/python3
"""A sweep's pace against the link's: starts vorx-control on an FTDI chip emulated with USB time
(vorx-usb-emulator --usb-timing, each transfer at the next 1 ms frame) and measures
- one read-back's link time: the longest wait of *OPC? sent back to back for 5 s while idle (the
  read-back's three conversions, once a second, are then the only link work) less the median wait;
- one step's link time: the round trip of "TAP1 v;*OPC?" less that of "*OPC?" alone, each the median of COUNT;
- COUNT TAP1 steps driven from a script with *OPC? after each (how it was done before the sweep);
- a sweep of Tap 1 over COUNT points with a dwell of one read-back, from INITiate to the answer of the *OPC?
  after it.
It reports the sweep's time against COUNT x (one step + one read-back) and the bound of 1.05 times that.

Usage: scripts/measure-sweep.py [BUILD_DIR] [COUNT]   (default build, 100)"""

import os
import shutil
import socket
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vorx_program import VorxProgram  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


class Client:
    def __init__(self, port):
        self.connection = socket.create_connection(("127.0.0.1", port))
        self.connection.settimeout(600)
        self.reader = self.connection.makefile("rb")

    def query(self, line):
        self.connection.sendall((line + "\n").encode())
        return self.reader.readline().decode().strip()

    def write(self, line):
        self.connection.sendall((line + "\n").encode())


def readback_link_time(client, seconds):
    """The longest wait of *OPC? sent back to back while idle, less the median: a read-back's conversions
    (once a second) are the only link work then, and *OPC? answers once the link has done what is queued."""
    times = []
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        started = time.monotonic()
        client.query("*OPC?")
        times.append(time.monotonic() - started)
    return max(times) - statistics.median(times), len(times)


def median_round_trip(client, lines):
    times = []
    for line in lines:
        started = time.monotonic()
        client.query(line)
        times.append(time.monotonic() - started)
    return statistics.median(times), sum(times)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    emulator = os.path.join(build, "tests", "usb_emulation", "vorx-usb-emulator")
    program = os.path.join(build, "vorx-control")
    scratch = os.path.join("/tmp", f"vorx-measure-sweep-{os.getpid()}")
    os.makedirs(scratch, exist_ok=True)
    vorx = VorxProgram(program, ["--remote", "127.0.0.1:0"], directory=scratch,
                       settings=os.path.join(ROOT, "scripts", "complete-settings.cfg"),
                       launcher=["umockdev-wrapper", emulator, "--chip", f"VORX_4270-EV:SW{os.getpid()}",
                                 "--usb-timing", "--"])
    try:
        client = Client(vorx.wait_for_port(60))
        client.query("*OPC?")
        readback_s, probes = readback_link_time(client, 5.0)
        values = [round(0.375 * i / (count - 1), 6) for i in range(count)]
        opc_s, _ = median_round_trip(client, ["*OPC?"] * count)
        set_s, scripted_s = median_round_trip(client, [f"TAP1 {v};*OPC?" for v in values])
        step_s = set_s - opc_s
        client.query(f"SWE:CONT TAP1;STAR 0;STOP 0.375;POIN {count};DWEL 0;COUN 1;DIR UP;RET OFF;*OPC?")
        started = time.monotonic()
        client.write("INIT")
        client.query("*OPC?")
        sweep_s = time.monotonic() - started
        state = client.query("SWE:STAT?")
        rows = len(client.query("FETC?").split(",")) // 6
    finally:
        vorx.close()
    budget = count * (step_s + readback_s)
    print(f"one read-back's link time: {readback_s * 1000:.1f} ms (longest of {probes} *OPC? waits less their median)")
    print(f"one step's link time: {step_s * 1000:.1f} ms (TAP1 v;*OPC? {set_s * 1000:.1f} ms less *OPC? "
          f"{opc_s * 1000:.1f} ms, medians of {count})")
    print(f"{count} TAP1 steps from a script with *OPC? after each: {scripted_s:.2f} s")
    print(f"sweep of {count} points, dwell of one read-back: {sweep_s:.2f} s, {state}, {rows} rows")
    print(f"{count} x (step + read-back) = {budget:.2f} s; the sweep takes {sweep_s / budget:.3f} of it "
          f"(bound 1.05: {'met' if sweep_s <= 1.05 * budget else 'NOT met'})")
    shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
