#!/usr/bin/python3
"""Commands per second over the remote interface from PyVISA and pyvisa-py:
starts vorx-control offscreen on the virtual board and times
  - set-and-query round trips ("TAP1 v;TAP1?", one line, one answer each),
  - queries alone ("TAP1?"),
  - sets sent back to back and closed by one *OPC? (the sustained rate).

Usage: scripts/measure-remote.py [PROGRAM] [COUNT]   (default build/vorx-control, 2000)"""

import os
import sys
import time

import pyvisa

from vorx_program import RemoteProgram

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
VISA_TIMEOUT_MS = 10000


def rate(count, seconds):
    return f"{count / seconds:8.0f} per second, {1e6 * seconds / count:7.1f} us each"


def open_session(resources, port):
    scpi = resources.open_resource(f"TCPIP::127.0.0.1::{port}::SOCKET")
    scpi.read_termination = "\n"
    scpi.write_termination = "\n"
    scpi.timeout = VISA_TIMEOUT_MS
    return scpi


def main():
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "vorx-control"))
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    vorx = RemoteProgram(program, os.path.join(ROOT, "scripts", "complete-settings.cfg"))
    resources = pyvisa.ResourceManager("@py")
    try:
        scpi = open_session(resources, vorx.port)
        scpi.query("*IDN?")
        values = ["0.1", "0.3"]

        start = time.perf_counter()
        for i in range(count):
            scpi.query(f"TAP1 {values[i % 2]};TAP1?")
        print(f"set-and-query round trips: {rate(count, time.perf_counter() - start)}")

        start = time.perf_counter()
        for _ in range(count):
            scpi.query("TAP1?")
        print(f"queries:                   {rate(count, time.perf_counter() - start)}")

        start = time.perf_counter()
        for i in range(count):
            scpi.write(f"TAP1 {values[i % 2]}")
        scpi.query("*OPC?")
        print(f"sets, sustained:           {rate(count, time.perf_counter() - start)}")
        errors = scpi.query("SYST:ERR?")
        if not errors.startswith("0,"):
            print(f"error: {errors}")
        scpi.close()
    finally:
        resources.close()
        vorx.close()


if __name__ == "__main__":
    main()
