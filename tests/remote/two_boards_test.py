#!/usr/bin/python3
"""Two boards on one computer: two copies of the program, each asked for one of
two virtual boards (--board), each driving its own, as each copy's bus log and
identification show; a third copy for a board already driven is refused; an
unplug and replug of one board leaves the other copy's board untouched.

Usage: two_boards_test.py PROGRAM SETTINGS_FILE [unittest options]"""

import csv
import os
import socket
import subprocess
import sys
import tempfile
import unittest

from visa_program import VisaProgram

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from vorx_program import own_serial  # noqa: E402

PROGRAM = None
SETTINGS = None
EXAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples", "sweep_vth_two_boards.py")
REFUSAL_TIMEOUT_S = 30
ANSWERS_TO_WAIT = 100000  # queries answered while waiting for the watchdog's tick (0.5 s)


def writes(log):
    """The log without the read-back's conversions, which go on once a second."""
    return [line for line in log if not line.startswith("ADC ")]


def registers(log):
    return [int(line.split()[1], 16) for line in log if line.startswith("REG ")]


class TwoBoardsTwoCopies(unittest.TestCase):
    def setUp(self):
        self.first = own_serial("A")
        self.second = own_serial("B")
        self.boards = f"VORX_4270-EV:{self.first},VORX_4271-EV:{self.second}"
        self.copies = []
        for serial in (self.first, self.second):
            copy = VisaProgram(PROGRAM, SETTINGS, boards=self.boards, arguments=["--board", serial])
            self.addCleanup(copy.close)
            self.copies.append(copy)
        self.sessions = [copy.session() for copy in self.copies]
        self.addCleanup(self.close_sessions)
        for session in self.sessions:  # each copy past its start-up, its bus log open
            self.assertEqual(session.query("*OPC?"), "1")

    def close_sessions(self):
        for session in self.sessions:
            session.close()
        self.sessions = []

    def test_each_copy_drives_its_own_board(self):
        first, second = self.sessions
        self.assertEqual(first.query("*IDN?"), f"VORXLABS,VORX_4270-EV,{self.first},1.0.9")
        self.assertEqual(second.query("*IDN?"), f"VORXLABS,VORX_4271-EV,{self.second},1.0.9")
        # Each copy's chip is its own board's, whatever else is listed.
        self.assertEqual(first.query("SYSTem:CHIP?"), '"VORX_4270"')
        self.assertEqual(second.query("SYSTem:CHIP?"), '"VORX_4271"')

        before = registers(self.copies[1].bus_log())
        first.write("REGister:BIT30 ON")
        self.assertEqual(first.query("*OPC?"), "1")
        self.assertEqual(second.query("*OPC?"), "1")
        self.assertTrue(registers(self.copies[0].bus_log())[-1] & (1 << 30))
        self.assertEqual(registers(self.copies[1].bus_log()), before)

    def test_the_example_sweeps_both_boards(self):
        self.close_sessions()  # the example is each program's one client
        out = self.copies[0].file("two.csv")
        ports = [str(copy.port) for copy in self.copies]
        subprocess.run([sys.executable, EXAMPLE, "--ports", *ports, "--steps", "2", "--settle", "0",
                        "--out", out], check=True, capture_output=True, timeout=REFUSAL_TIMEOUT_S)
        with open(out) as table:
            rows = list(csv.reader(table))
        self.assertEqual([row[0] for row in rows[1:]], [self.first, self.second] * 2)
        self.assertEqual(rows[1][1], rows[2][1])  # both boards at one step's value
        self.assertNotEqual(rows[1][1], rows[3][1])

    def test_a_third_copy_for_a_driven_board_is_refused(self):
        for board in (self.first, "VORX_4271-EV"):  # by serial number, and by description
            with self.subTest(board=board), tempfile.TemporaryDirectory() as directory:
                env = dict(os.environ, QT_QPA_PLATFORM="offscreen", VORX_VIRTUAL_BOARD=self.boards)
                third = subprocess.run([PROGRAM, "--board", board], cwd=directory, env=env,
                                       capture_output=True, text=True, timeout=REFUSAL_TIMEOUT_S)
                self.assertEqual(third.returncode, 1)
                self.assertEqual(third.stdout, "Program Already Running\nMultiple Executions are Disallowed\n")
                self.assertFalse(os.path.exists(os.path.join(directory, "settings.cfg")))
        self.assertEqual(self.sessions[0].query("SYST:CONN?"), "1")

    def test_a_replug_of_one_board_leaves_the_other_copy_untouched(self):
        first, second = self.sessions
        untouched = writes(self.copies[1].bus_log())
        first.write("REGister:BIT30 ON")
        self.assertEqual(first.query("*OPC?"), "1")
        # The first copy's virtual board, through its control socket; each
        # connection state is awaited through the remote interface, which
        # answers between the watchdog's ticks.
        for command, connected in ((b"unplug\n", "0"), (b"plug\n", "1")):
            with socket.socket(socket.AF_UNIX) as control:
                control.connect(self.copies[0].control_path)
                control.sendall(command)
                self.assertEqual(control.recv(64), b"ok\n")
            for _ in range(ANSWERS_TO_WAIT):
                if first.query("SYST:CONN?") == connected:
                    break
            self.assertEqual(first.query("SYST:CONN?"), connected)
        self.assertEqual(first.query("*OPC?"), "1")
        self.assertTrue(registers(self.copies[0].bus_log())[-1] & (1 << 30))  # brought back to the panel
        self.assertEqual(second.query("SYST:CONN?"), "1")
        self.assertEqual(writes(self.copies[1].bus_log()), untouched)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    SETTINGS = sys.argv.pop(1)
    unittest.main()
