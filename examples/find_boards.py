#!/usr/bin/python3
"""Finds the evaluation boards on the network: every copy of vorx-control that
announces its remote port by DNS-SD (a _scpi-raw._tcp service), with the VISA
resource string that reaches it, and opens one by its board's serial number
with PyVISA.

  find_boards.py                  list the boards: resource, model, serial number, service name
  find_boards.py --open A1        open board A1 and print its *IDN? answer
  find_boards.py --all            list every raw SCPI instrument, not only the boards

Needs Debian's python3-zeroconf, and python3-pyvisa with python3-pyvisa-py for --open."""

import argparse
import ipaddress
import sys
import threading
import time

from zeroconf import ServiceBrowser, ServiceStateChange, Zeroconf

SERVICE_TYPE = "_scpi-raw._tcp.local."
MAKER = "VORXLABS"
MOST_SERVICES = 1000  # kept of what the network announces; the rest is not looked at
RESOLVE_TIMEOUT_MS = 3000  # for one service
RESOLVE_BUDGET_S = 10.0  # for all of them
VISA_TIMEOUT_MS = 10000


class Instrument:
    def __init__(self, name, addresses, port, properties):
        self.name = name
        self.addresses = addresses
        self.port = port
        self.manufacturer = properties.get("Manufacturer", "")
        self.model = properties.get("Model", "")
        self.serial_number = properties.get("SerialNumber", "")

    def resources(self):
        """The VISA resource strings of the instrument, one per IPv4 address: a resource string
        cannot hold an IPv6 literal, and a host's IPv6 addresses are announced whether or not the
        port listens on them."""
        return [f"TCPIP::{address}::{self.port}::SOCKET" for address in self.addresses
                if ipaddress.ip_address(address).version == 4]


def text_properties(info):
    """The TXT record's strings as text; what is not UTF-8 is shown replaced."""
    return {key.decode("utf-8", "replace"): (value or b"").decode("utf-8", "replace")
            for key, value in info.properties.items()}


class Browser:
    """The names of the services of SERVICE_TYPE announced while it browses."""

    def __init__(self, zeroconf):
        self.names = set()
        self._lock = threading.Lock()
        self._browser = ServiceBrowser(zeroconf, SERVICE_TYPE, handlers=[self._changed])

    def _changed(self, zeroconf, service_type, name, state_change):
        with self._lock:
            if state_change is ServiceStateChange.Added and len(self.names) < MOST_SERVICES:
                self.names.add(name)
            elif state_change is ServiceStateChange.Removed:
                self.names.discard(name)

    def found(self):
        with self._lock:
            return sorted(self.names)

    def cancel(self):
        self._browser.cancel()


def resolved(zeroconf, names):
    """The instruments of the names that resolve within RESOLVE_BUDGET_S; the others are counted on the
    standard error."""
    deadline = time.monotonic() + RESOLVE_BUDGET_S
    found = []
    unresolved = 0
    for name in names:
        left_ms = int((deadline - time.monotonic()) * 1000)
        info = None
        if left_ms > 0:
            info = zeroconf.get_service_info(SERVICE_TYPE, name, timeout=min(RESOLVE_TIMEOUT_MS, left_ms))
        if info is None:
            unresolved += 1
            continue
        found.append(Instrument(name[:-len(SERVICE_TYPE) - 1], info.parsed_addresses(), info.port,
                                text_properties(info)))
    if unresolved:
        print(f"find_boards.py: {unresolved} announced services did not answer in time", file=sys.stderr)
    return found


def instruments(seconds):
    """Every instrument announced within seconds, resolved."""
    zeroconf = Zeroconf()
    try:
        browser = Browser(zeroconf)
        threading.Event().wait(seconds)
        browser.cancel()
        return resolved(zeroconf, browser.found())
    finally:
        zeroconf.close()


def list_instruments(found):
    for instrument in found:
        for resource in instrument.resources():
            print(f"{resource}\t{instrument.model}\t{instrument.serial_number}\t{instrument.name}")


def open_board(found, serial_number):
    """The board's *IDN? answer, through PyVISA; None when no board has that serial number."""
    import pyvisa

    for instrument in found:
        if instrument.serial_number == serial_number and instrument.resources():
            resources = pyvisa.ResourceManager("@py")
            try:
                board = resources.open_resource(instrument.resources()[0])
                board.read_termination = "\n"
                board.write_termination = "\n"
                board.timeout = VISA_TIMEOUT_MS
                try:
                    return board.query("*IDN?")
                finally:
                    board.close()
            finally:
                resources.close()
    return None


def main():
    parser = argparse.ArgumentParser(description="Find the evaluation boards on the network.")
    parser.add_argument("--open", metavar="SERIAL", help="open the board with this serial number; print *IDN?")
    parser.add_argument("--all", action="store_true", help="list every raw SCPI instrument, not only the boards")
    parser.add_argument("--seconds", type=float, default=3.0, help="how long to listen (default: 3)")
    arguments = parser.parse_args()
    if not 0 < arguments.seconds <= 60:
        parser.error("--seconds takes more than 0 and at most 60")
    found = [instrument for instrument in instruments(arguments.seconds)
             if arguments.all or instrument.manufacturer == MAKER]
    if arguments.open is None:
        list_instruments(found)
        return 0
    identity = open_board(found, arguments.open)
    if identity is None:
        print(f"find_boards.py: no board {arguments.open} on the network", file=sys.stderr)
        return 1
    print(identity)
    return 0


if __name__ == "__main__":
    sys.exit(main())
