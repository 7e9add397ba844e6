#!/usr/bin/python3
"""Two PyVISA clients at once, as a lab runs a sweep script beside a
monitoring script: starts vorx-control offscreen on the virtual board; one
client sweeps Tap 1 (a set and its query, step after step) while the other
reads MEAS:TEMP? every 100 ms. Prints the reader's round trips (median, p99,
worst) with the sweep running and, for comparison, alone; and the sweep's
steps per second.

Usage: scripts/measure-remote-clients.py [PROGRAM] [SECONDS]   (default build/vorx-control, 30)"""

import os
import statistics
import sys
import threading
import time

import pyvisa

from vorx_program import RemoteProgram

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
VISA_TIMEOUT_MS = 10000
READ_EVERY_S = 0.1


def open_session(resources, port):
    scpi = resources.open_resource(f"TCPIP::127.0.0.1::{port}::SOCKET")
    scpi.read_termination = "\n"
    scpi.write_termination = "\n"
    scpi.timeout = VISA_TIMEOUT_MS
    return scpi


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def read_temperatures(reader, seconds):
    """The round trips of MEAS:TEMP? in ms, one every READ_EVERY_S for seconds."""
    trips = []
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        start = time.perf_counter()
        reader.query("MEAS:TEMP?")
        trips.append(1000 * (time.perf_counter() - start))
        time.sleep(max(0.0, READ_EVERY_S - (time.perf_counter() - start)))
    return trips


def report(name, trips):
    print(f"{name}: {len(trips)} reads, median {statistics.median(trips):6.2f} ms, "
          f"p99 {percentile(trips, 0.99):6.2f} ms, worst {max(trips):6.2f} ms")


def main():
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "vorx-control"))
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 30.0
    vorx = RemoteProgram(program, os.path.join(ROOT, "scripts", "complete-settings.cfg"))
    resources = pyvisa.ResourceManager("@py")
    try:
        reader = open_session(resources, vorx.port)
        sweeper = open_session(resources, vorx.port)
        reader.query("*IDN?")
        report("reader alone        ", read_temperatures(reader, min(seconds, 10.0)))

        stop = threading.Event()
        steps = [0]

        def sweep():
            while not stop.is_set():
                sweeper.query(f"TAP1 {0.001 * (steps[0] % 375):.3f};TAP1?")
                steps[0] += 1

        sweeping = threading.Thread(target=sweep)
        started = time.perf_counter()
        sweeping.start()
        try:
            trips = read_temperatures(reader, seconds)
        finally:
            stop.set()
            sweeping.join()
        swept_for = time.perf_counter() - started
        report("reader beside sweep ", trips)
        print(f"sweep: {steps[0]} steps in {swept_for:.1f} s, {steps[0] / swept_for:.0f} per second")
        errors = reader.query("SYST:ERR:ALL?")
        if not errors.startswith("0,"):
            print(f"errors: {errors}")
        reader.close()
        sweeper.close()
    finally:
        resources.close()
        vorx.close()


if __name__ == "__main__":
    main()
