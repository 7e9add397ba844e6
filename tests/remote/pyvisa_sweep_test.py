#!/usr/bin/python3
"""The sweep driven by PyVISA and pyvisa-py, with the virtual board's die temperature set through its
control socket: a sweep of Tap 1 set up, started and fetched, *OPC? answering once it has ended; an
unplug in the middle ending it with what it measured and no reading from the dead link; a refused
sweep naming why; a limit on the die temperature crossed and a note written from a script, the limits
kept in a settings store of the test's own.

Usage: pyvisa_sweep_test.py PROGRAM SETTINGS_FILE [unittest options]"""

import os
import shutil
import socket
import sys
import tempfile
import time
import unittest

from visa_program import VisaProgram

PROGRAM = None
SETTINGS = None
TEMPERATURE = 40.0  # degrees Celsius: 12.5 V + 27.475 on channel 3


def board_command(path, line):
    deadline = time.monotonic() + 10  # the socket listens once the board's window is up
    while not os.path.exists(path) and time.monotonic() < deadline:
        time.sleep(0.02)
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as board:
        board.settimeout(10)
        board.connect(path)
        board.sendall((line + "\n").encode())
        return board.makefile().readline().strip()


def rows_of(fetched):
    numbers = [float(field) for field in fetched.split(",")] if fetched else []
    return [numbers[i:i + 6] for i in range(0, len(numbers), 6)]


class SweepFromPyVisa(unittest.TestCase):
    def setUp(self):
        # The program's own settings store (window places, limits) stays the test's.
        store = tempfile.mkdtemp(prefix="vorx-pyvisa-store-")
        self.addCleanup(shutil.rmtree, store, ignore_errors=True)
        self.program = VisaProgram(PROGRAM, SETTINGS, environment={"XDG_CONFIG_HOME": store})
        self.addCleanup(self.program.close)
        microvolts = round((TEMPERATURE - 27.475) / 12.5 * 1e6)
        self.assertEqual(board_command(self.program.control_path, f"adc 3 {microvolts}"), "ok")
        self.scpi = self.program.session()
        self.addCleanup(self.scpi.close)
        time.sleep(1.2)  # a read-back of the new input before the sweep

    def test_a_sweep_runs_to_its_end_before_opc_answers(self):
        before = self.scpi.query("TAP1?")
        self.scpi.write("SWEep:CONTrol TAP1;STARt 0;STOP 0.3;STEP 0.1;DWELl 0;COUNt 1;DIRection UP;RETurn ON")
        self.scpi.write("INITiate")
        self.assertEqual(self.scpi.query("*OPC?"), "1")
        self.assertEqual(self.scpi.query("SWEep:STATe?"), "DONE")
        rows = rows_of(self.scpi.query("FETCh?"))
        self.assertEqual([row[0] for row in rows], [1, 2, 3, 4])
        self.assertEqual([row[1] for row in rows], [0, 0.1, 0.2, 0.3])
        for row in rows:
            self.assertAlmostEqual(row[3], TEMPERATURE, delta=0.02)
        self.assertEqual(self.scpi.query("TAP1?"), before)
        self.assertEqual(self.scpi.query("SYST:ERR?"), '0,"No error"')

    def test_an_unplug_ends_the_sweep_with_what_it_measured(self):
        self.scpi.write("SWE:CONT TAP1;STAR 0;STOP 0.375;POIN 20;DWEL 0.5")
        self.scpi.write("INIT")
        deadline = time.monotonic() + 30
        while len(rows_of(self.scpi.query("FETC?"))) < 2 and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(board_command(self.program.control_path, "unplug"), "ok")
        self.assertEqual(self.scpi.query("*OPC?"), "1")
        self.assertEqual(self.scpi.query("SWE:STAT?"), "UNPLUGGED")
        rows = rows_of(self.scpi.query("FETC?"))
        self.assertGreaterEqual(len(rows), 2)
        self.assertLess(len(rows), 20)
        for row in rows:
            self.assertAlmostEqual(row[3], TEMPERATURE, delta=0.02)

    def test_a_limit_crossed_on_the_board_and_a_note_from_a_script(self):
        self.scpi.write("CALC:LIM:TEMP:UPP 50;COUN 1;STAT ON;:CALC:LIM:ACT WARN")
        self.assertEqual(self.scpi.query("CALC:LIM:FAIL?"), "0")
        microvolts = round((60.0 - 27.475) / 12.5 * 1e6)
        self.assertEqual(board_command(self.program.control_path, f"adc 3 {microvolts}"), "ok")
        deadline = time.monotonic() + 10  # the read-back runs once a second
        while self.scpi.query("CALC:LIM:TEMP:FAIL?") != "1" and time.monotonic() < deadline:
            time.sleep(0.1)
        self.assertEqual(self.scpi.query("CALC:LIM:FAIL?;DCYC1:FAIL?"), "1;0")
        self.scpi.write('SYSTem:NOTE "too hot"')
        self.assertEqual(self.scpi.query("SYST:ERR?"), '0,"No error"')
        self.scpi.write("CALC:LIM:TEMP:LOW 70")
        self.assertTrue(self.scpi.query("SYST:ERR?").startswith("-221,"))

    def test_a_refused_sweep_says_why(self):
        self.scpi.write("LIST:VALues 0.1,0.9;:INITiate")
        self.assertEqual(self.scpi.query("SYST:ERR?"),
                         '-222,"Data out of range;value 2 (0.9) is above Tap 1\'s maximum 0.375"')
        self.assertEqual(self.scpi.query("SWE:STAT?"), "IDLE")


if __name__ == "__main__":
    PROGRAM, SETTINGS = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
