#!/usr/bin/python3
"""The lab network finds the program: copies of it on two hosts (network
namespaces joined by a link, each with its own bus and Avahi daemon, see
network_hosts.py), listening beyond the loopback, are announced by DNS-SD and
found by `lxi discover -m` and by examples/find_boards.py, which opens one by
its serial number; a name taken on the network is renamed, the announcement
follows a change of board and is withdrawn when the program ends; without an
Avahi daemon the program says so once, serves its clients, and announces when
the daemon starts.

Needs root, ip, unshare, dbus-daemon, avahi-daemon, lxi-tools and
python3-zeroconf; skips, saying which is missing, otherwise.

Usage: discovery_test.py PROGRAM SETTINGS_FILE [unittest options]"""

import os
import re
import shutil
import socket
import subprocess
import sys
import unittest

import network_hosts

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from vorx_program import VorxProgram, own_serial  # noqa: E402

PROGRAM = None
SETTINGS = None
FIND_BOARDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples", "find_boards.py")
START_TIMEOUT_S = 30
ANNOUNCE_TIMEOUT_S = 30
TOOL_TIMEOUT_S = 60
LXI_FOUND = re.compile(r'Found "(.*)" on address (\S+)\n\s*scpi-raw service on port (\d+)')
ANNOUNCED = 'announced on the network as "{}"'
NO_DAEMON = "no Avahi daemon"
# A daemon keeps a withdrawn service a second after its goodbye (RFC 6762),
# and an lxi browse lists what was cached when it began: a withdrawal is
# seen by a later browse. Without a goodbye it would stay for minutes.
BROWSES_TO_SEE_A_WITHDRAWAL = 4
# Another instrument on the network: a zeroconf responder holding one name
# until its standard input closes.
NAME_HOLDER = """
import socket, sys
from zeroconf import ServiceInfo, Zeroconf
name, address = sys.argv[1], sys.argv[2]
zeroconf = Zeroconf()
zeroconf.register_service(ServiceInfo("_scpi-raw._tcp.local.", name + "._scpi-raw._tcp.local.", port=5025,
                                      addresses=[socket.inet_aton(address)], server="instrument.local."))
print("registered", flush=True)
sys.stdin.read()
zeroconf.close()
"""


def why_not():
    missing = network_hosts.why_not()
    if missing:
        return missing
    if shutil.which("lxi") is None:
        return "lxi-tools is not installed"
    if subprocess.run(["/usr/bin/python3", "-c", "import zeroconf"], capture_output=True).returncode != 0:
        return "python3-zeroconf is not installed"
    return None


class Discovery(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        why = why_not()
        if why:
            raise unittest.SkipTest(why)

    def setUp(self):
        self.network = network_hosts.Network()
        self.addCleanup(self.network.close)
        self.a, self.b = self.network.hosts

    def start(self, host, boards, arguments=("--remote", "0.0.0.0:0")):
        program = VorxProgram(PROGRAM, arguments, settings=SETTINGS, boards=boards, launcher=host.command(),
                              environment=host.variables())
        self.addCleanup(program.close)
        program.wait_for_port(START_TIMEOUT_S)
        return program

    def assert_announced(self, program, name):
        self.assertTrue(program.says(ANNOUNCED.format(name), ANNOUNCE_TIMEOUT_S), program.output.text())

    def run_in(self, host, *command):
        done = subprocess.run(host.command(*command), env=host.environment(), capture_output=True, text=True,
                              timeout=TOOL_TIMEOUT_S)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        return done.stdout

    def lxi_discover(self, host):
        """What `lxi discover -m` finds from host: (name, address, port) of each service."""
        return {(name, address, int(port)) for name, address, port in LXI_FOUND.findall(
            self.run_in(host, "lxi", "discover", "-m"))}

    def lxi_discover_until(self, host, expected):
        """What a browse from host finds once it is expected, or after BROWSES_TO_SEE_A_WITHDRAWAL."""
        for _ in range(BROWSES_TO_SEE_A_WITHDRAWAL):
            found = self.lxi_discover(host)
            if found == expected:
                break
        return found

    def hold_name(self, host, name):
        holder = subprocess.Popen(host.command("/usr/bin/python3", "-c", NAME_HOLDER, name, host.address),
                                  env=host.environment(), stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.addCleanup(self.end_holder, holder)
        self.assertEqual(holder.stdout.readline(), "registered\n")

    @staticmethod
    def end_holder(holder):
        holder.stdin.close()
        try:
            holder.wait(timeout=TOOL_TIMEOUT_S)
        except subprocess.TimeoutExpired:
            holder.kill()
            holder.wait()

    def find_boards(self, host, *arguments):
        return self.run_in(host, "/usr/bin/python3", FIND_BOARDS, *arguments)

    def listed_boards(self, host):
        """What find_boards.py lists from host: (resource, model, serial number, name) of each."""
        return {tuple(line.split("\t")) for line in self.find_boards(host).splitlines()}

    def test_two_copies_on_one_host_and_one_on_another_are_found_and_opened(self):
        serials = [own_serial(tag) for tag in ("A", "B", "C")]
        first = self.start(self.a, f"VORX_4270-EV:{serials[0]}")
        self.assertTrue(first.says(NO_DAEMON, ANNOUNCE_TIMEOUT_S), first.output.text())
        self.assertEqual(  # served all the same
            self.run_in(self.a, "lxi", "scpi", "-a", "127.0.0.1", "-p", str(first.port), "-r", "*IDN?"),
            f"VORXLABS,VORX_4270-EV,{serials[0]},1.0.9\n")
        self.a.start_avahi()
        self.b.start_avahi()
        self.assert_announced(first, f"VORX_4270-EV {serials[0]}")
        second = self.start(self.a, f"VORX_4271-EV:{serials[1]}", ["--remote", f"{self.a.address}:0"])
        third = self.start(self.b, f"VORX_4270-EV:{serials[2]}")
        unannounced = [
            self.start(self.a, f"VORX_4270-EV:{own_serial('D')}", ["--remote", "0.0.0.0:0", "--no-announce"]),
            self.start(self.a, f"VORX_4270-EV:{own_serial('E')}", ["--remote", "127.0.0.1:0"])]
        self.assert_announced(second, f"VORX_4271-EV {serials[1]}")
        self.assert_announced(third, f"VORX_4270-EV {serials[2]}")
        expected = [(first, self.a, "VORX_4270-EV", serials[0]), (second, self.a, "VORX_4271-EV", serials[1]),
                    (third, self.b, "VORX_4270-EV", serials[2])]

        self.assertEqual(self.lxi_discover(self.b), {(f"{model} {serial}", host.address, program.port)
                                                     for program, host, model, serial in expected})
        self.assertEqual(self.listed_boards(self.a),
                         {(f"TCPIP::{host.address}::{program.port}::SOCKET", model, serial, f"{model} {serial}")
                          for program, host, model, serial in expected})
        self.assertEqual(self.find_boards(self.b, "--open", serials[1]),
                         f"VORXLABS,VORX_4271-EV,{serials[1]},1.0.9\n")
        self.assertEqual(sum(NO_DAEMON in line for line in first.output.lines()), 1)
        for program in unannounced:
            self.assertFalse(any("announced on the network" in line for line in program.output.lines()))

        second.close()
        remaining = {(f"{model} {serial}", host.address, program.port)
                     for program, host, model, serial in (expected[0], expected[2])}
        self.assertEqual(self.lxi_discover_until(self.b, remaining), remaining)

    def test_a_name_another_host_holds_is_renamed(self):
        self.a.start_avahi()
        name = f"VORX_4270-EV {own_serial()}"
        self.hold_name(self.b, name)
        program = self.start(self.a, f"VORX_4270-EV:{own_serial()}")
        self.assert_announced(program, f"{name} #2")
        self.assertEqual(self.lxi_discover(self.a),
                         {(name, self.b.address, 5025), (f"{name} #2", self.a.address, program.port)})

    def test_the_announcement_follows_the_board_the_program_drives(self):
        self.a.start_avahi()
        self.b.start_avahi()
        serials = [own_serial("A"), own_serial("B")]
        program = self.start(self.a, f"VORX_4270-EV:{serials[0]},VORX_4271-EV:{serials[1]}")
        self.assert_announced(program, f"VORX_4271-EV {serials[1]}")  # the last one listed
        with socket.socket(socket.AF_UNIX) as control:
            control.connect(program.control_path)
            control.sendall(b"unplug\n")
            self.assertEqual(control.recv(64), b"ok\n")
        self.assert_announced(program, f"VORX_4270-EV {serials[0]}")
        expected = {(f"VORX_4270-EV {serials[0]}", self.a.address, program.port)}
        self.assertEqual(self.lxi_discover_until(self.b, expected), expected)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    SETTINGS = os.path.abspath(sys.argv.pop(1))
    unittest.main()
