#!/usr/bin/python3
"""What a misbehaving client can make the remote interface hold: starts
vorx-control offscreen on the virtual board and reports
  - its resident memory before, at the peak of and after a flood of *IDN?
    from a client that never reads its answers (FLOOD_SECONDS at most),
  - the longest hold of the user-interface thread while one client pipelines
    COUNT lines of "TAP1 0.1": a second connection is opened every 20 ms, and
    the longest time one of them waits for the answer to its *OPC? (its line
    takes its turn between the pipeline's) is the longest time the event loop
    did not run.

Usage: scripts/measure-remote-limits.py [PROGRAM] [COUNT] [FLOOD_SECONDS]
(default build/vorx-control, 200000, 10)"""

import os
import socket
import sys
import threading
import time

from vorx_program import RemoteProgram

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
PROBE_INTERVAL_S = 0.02
SETTLE_S = 2.0


def connect(port):
    return socket.create_connection(("127.0.0.1", port), timeout=120)


def flood_unread(vorx, seconds):
    before = vorx.resident_kib()
    peak = before
    client = connect(vorx.port)
    client.setblocking(False)
    chunk = b"*IDN?\n" * 1000
    start = time.perf_counter()
    ended = "still connected"
    while time.perf_counter() - start < seconds:
        try:
            client.send(chunk)
        except BlockingIOError:
            time.sleep(0.001)
        except OSError as error:
            ended = f"disconnected by the program after {time.perf_counter() - start:.1f} s ({error.strerror})"
            break
        peak = max(peak, vorx.resident_kib())
    client.close()
    time.sleep(SETTLE_S)
    after = vorx.resident_kib()
    print(f"unread *IDN? flood: resident {before} KiB before, {peak} KiB at the peak, {after} KiB "
          f"{SETTLE_S:.0f} s after the client left; {ended}")


def probe_wait(port):
    start = time.perf_counter()
    with connect(port) as probe:
        probe.sendall(b"*OPC?\n")
        probe.recv(200)
    return time.perf_counter() - start


def pipelined_hold(vorx, count):
    client = connect(vorx.port)
    client.sendall(b"*OPC?\n")
    client.recv(10)
    done = threading.Event()
    waits = []

    def probe():
        while not done.is_set():
            waits.append(probe_wait(vorx.port))
            time.sleep(PROBE_INTERVAL_S)

    prober = threading.Thread(target=probe)
    prober.start()
    start = time.perf_counter()
    client.sendall(b"TAP1 0.1\n" * count + b"*OPC?\n")
    answer = client.recv(10)
    total = time.perf_counter() - start
    done.set()
    prober.join()
    client.close()
    waits.sort()
    print(f"{count} pipelined lines: all run after {total:.1f} s (answer {answer.strip().decode()}); "
          f"a second client's wait over {len(waits)} probes: longest {1000 * waits[-1]:.0f} ms, "
          f"99th percentile {1000 * waits[len(waits) * 99 // 100]:.0f} ms, median {1000 * waits[len(waits) // 2]:.1f} ms")


def main():
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "vorx-control"))
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 200000
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 10.0
    vorx = RemoteProgram(program, os.path.join(ROOT, "scripts", "complete-settings.cfg"))
    try:
        pipelined_hold(vorx, count)
        flood_unread(vorx, seconds)
    finally:
        vorx.close()


if __name__ == "__main__":
    main()
