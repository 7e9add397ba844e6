#!/usr/bin/python3
"""What a pipelining client makes the program hold: starts vorx-control on an FTDI chip emulated with USB
time (vorx-usb-emulator --usb-timing, each transfer at the next 1 ms frame), then one client writes three
sliders in turn ("TAP1 ...", "DATA:VTH ...", "TAP3 ..."), never waiting for an answer, for SECONDS. Reports
the program's resident memory before, at the peak and at the end of the flood, how many lines the client
got into its connection, how long `*OPC?` took to answer after the flood ended, and whether the chip then
holds the last values the client wrote (its register and DAC codes, as the emulator's control socket
reports them, against the program's own answers).

Usage: scripts/measure-backlog.py [BUILD_DIR] [SECONDS]   (default build, 60)"""

import os
import socket
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vorx_program import EmulatedChipProgram  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def control(path, line):
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
        s.settimeout(10)
        s.connect(path)
        s.sendall((line + "\n").encode())
        return s.makefile().readline().strip()


def wait_for_socket(path, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if os.path.exists(path):
            return True
        time.sleep(0.05)
    return False


def settled_resident_kib(vorx, timeout=20):
    """The program's resident memory once start-up has ended: the first paints and the monitors' first
    readings come after the port listens, and would otherwise count as growth."""
    last = vorx.resident_kib()
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        time.sleep(1.0)
        now = vorx.resident_kib()
        if now == last:
            return now
        last = now
    return last


def flood(port, seconds, sent):
    """Writes the three sliders in turn until seconds have passed; the last values written."""
    values = {"TAP1": 0.0, "DATA:VTH": 0.0, "TAP3": 0.0}
    connection = socket.create_connection(("127.0.0.1", port))
    connection.settimeout(seconds + 5)
    end = time.monotonic() + seconds
    step = 0
    while time.monotonic() < end:
        step += 1
        values["TAP1"] = round(0.05 + (step % 20) * 0.005, 4)
        values["DATA:VTH"] = round(-0.5 + (step % 25) * 0.02, 4)
        values["TAP3"] = round(0.01 + (step % 10) * 0.002, 4)
        batch = "".join(f"{name} {value}\n" for name, value in values.items()) * 1
        try:
            connection.sendall(batch.encode())
        except socket.timeout:
            break
        sent[0] += 3
    return connection, values


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 60.0
    vorx = EmulatedChipProgram(build, ["--chip", f"VORX_4270-EV:BL{os.getpid()}", "--usb-timing"],
                               os.path.join(ROOT, "scripts", "complete-settings.cfg"))
    control_path = vorx.control_path
    try:
        port = vorx.port
        wait_for_socket(control_path, 10)
        before = settled_resident_kib(vorx)
        peak = [before]
        stop = threading.Event()

        def watch():
            while not stop.is_set():
                peak[0] = max(peak[0], vorx.resident_kib() or 0)
                time.sleep(0.1)

        watcher = threading.Thread(target=watch, daemon=True)
        watcher.start()
        sent = [0]
        started = time.monotonic()
        connection, values = flood(port, seconds, sent)
        flooded = time.monotonic() - started
        at_end = vorx.resident_kib()
        print(f"flood: {sent[0]} lines written in {flooded:.1f} s ({sent[0] / flooded:.0f} lines/s)", flush=True)
        print(f"resident memory: {before / 1024:.1f} MiB before, {at_end / 1024:.1f} MiB at the flood's end",
              flush=True)
        connection.settimeout(None)
        connection.sendall(b"*OPC?\n")
        asked = time.monotonic()
        reader = connection.makefile("rb")
        answer = b""
        while answer.strip() != b"1":
            answer = reader.readline()
            if not answer:
                break
        opc_s = time.monotonic() - asked
        stop.set()
        watcher.join()
        connection.sendall(b"TAP1?;:DATA:VTH?;:TAP3?;:REG?\n")
        shown = reader.readline().decode().strip()
        state = control(control_path, "state")
        print(f"resident memory: {before / 1024:.1f} MiB before, {peak[0] / 1024:.1f} MiB at the peak "
              f"(growth {(peak[0] - before) / 1024:.1f} MiB)")
        print(f"*OPC? answered {opc_s:.2f} s after the flood ended")
        print(f"last written: {values}; the program answers {shown!r}")
        register = int(shown.split(";")[3])
        connection.sendall(("".join(f"DAC:CODE? {channel}\n" for channel in range(16))).encode())
        codes = [int(reader.readline().decode().split(",")[0]) for _ in range(16)]
        chip_register = int(state.split(" reg ")[1].split()[0], 16)
        chip_codes = [int(code) for code in state.split(" dac ")[1].split()[:16]]
        print(f"the chip: {state}")
        print(f"the chip holds the program's register ({register:08X}): {chip_register == register}; "
              f"its 16 DAC codes: {chip_codes == codes}")
    finally:
        vorx.close()


if __name__ == "__main__":
    main()
