#!/usr/bin/python3
"""The program driven by PyVISA and pyvisa-py, as a lab script drives it:
identification, a tap sweep checked word by word on the board's bus, a
register bit, the error queue after bad commands, the status registers, a settings save and load,
and a second client served beside the first.

Usage: pyvisa_remote_test.py PROGRAM SETTINGS_FILE [unittest options]"""

import csv
import os
import subprocess
import sys
import unittest

from visa_program import VisaProgram

PROGRAM = None
SETTINGS = None
EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")


def tap1_code(value):
    """The DAC code of Tap 1 on a VORX_4270 board (channel 9)."""
    eighths = int(value / 0.125) & 0xFF
    taken = eighths if 1 <= eighths <= 2 else 0
    return min(4095, max(0, int(4095.0 - 32760.0 * (value - taken / 8.0))))


def last_dac_word(log, chip, channel):
    words = [int(line.split()[2], 16) for line in log if line.startswith(f"DAC {chip} ")]
    codes = [word & 0xFFF for word in words if word >> 12 == channel]
    return codes[-1] if codes else None


def last_register(log):
    words = [int(line.split()[1], 16) for line in log if line.startswith("REG ")]
    return words[-1] if words else None


class RemoteControlFromPyVisa(unittest.TestCase):
    def setUp(self):
        self.program = VisaProgram(PROGRAM, SETTINGS)
        self.addCleanup(self.program.close)
        self.scpi = self.program.session()
        self.addCleanup(self.close_session)

    def close_session(self):
        if self.scpi is not None:
            self.scpi.close()
            self.scpi = None

    def test_identification(self):
        self.assertEqual(self.scpi.query("*IDN?"), f"VORXLABS,VORX_4270-EV,{self.program.serial},1.0.9")
        self.assertEqual(self.scpi.query("SYST:CONN?"), "1")
        self.assertEqual(self.scpi.query("SYSTem:CHIP?"), '"VORX_4270"')

    def test_tap_sweep_reaches_the_dac_at_each_step(self):
        for value in [0.0, 0.03, 0.1, 0.125, 0.2, 0.25, 0.3, 0.375]:
            self.scpi.write(f"TAP1 {value}")
            self.assertEqual(float(self.scpi.query("TAP1?")), value)
            self.assertEqual(self.scpi.query("*OPC?"), "1")  # on the board, so in its log
            self.assertEqual(last_dac_word(self.program.bus_log(), 1, 1), tap1_code(value), value)
        self.assertEqual(self.scpi.query("SYST:ERR?"), '0,"No error"')

    def test_register_bit_set_and_read_back(self):
        self.scpi.write("REGister:BIT30 ON")
        self.assertEqual(self.scpi.query("REG:BIT30?"), "1")
        self.assertEqual(self.scpi.query("TAP1:INVert?"), "1")  # the twin on the main panel
        image = int(self.scpi.query("REGister?"))
        self.assertTrue(image & (1 << 30))
        self.assertEqual(self.scpi.query("*OPC?"), "1")
        self.assertEqual(last_register(self.program.bus_log()), image)
        self.scpi.write("REG:BIT30 0")
        self.assertEqual(self.scpi.query("*OPC?"), "1")
        self.assertFalse(last_register(self.program.bus_log()) & (1 << 30))

    def test_error_queue_after_bad_commands(self):
        for bad in ["FOO 1", "TAP1 0.5", "TAP1 'x'", "TAP1:INV TWO", "TAP7 0.1", "X" * 5000]:
            self.scpi.write(bad)
        self.scpi.write_raw(b"TAP1 0.\xff1\n")
        expected = [-113, -222, -104, -224, -114, -363, -101, 0]
        codes = [int(self.scpi.query("SYST:ERR?").split(",")[0]) for _ in expected]
        self.assertEqual(codes, expected)
        self.assertEqual(self.scpi.query("TAP1?"), "0.0214")  # as the settings file left it

    def test_status_registers_as_a_script_polls_them(self):
        self.scpi.write("*CLS;*ESE 60")  # every error class
        self.assertEqual(self.scpi.query("*STB?"), "0")
        self.scpi.write("TAP1 0.5")  # out of range: an execution error
        status = int(self.scpi.query("*STB?"))
        self.assertTrue(status & 0x20, status)  # ESB: an enabled event happened
        self.assertTrue(status & 0x04, status)  # the error queue holds it
        self.assertEqual(int(self.scpi.query("*ESR?")) & 0x10, 0x10)
        self.assertEqual(self.scpi.query("*ESR?"), "0")  # read and cleared
        self.scpi.write("*OPC")
        self.assertEqual(self.scpi.query("*ESR?"), "1")
        self.assertEqual(self.scpi.query("SYST:ERR?"), '-222,"Data out of range;0 to 0.375"')
        self.assertEqual(self.scpi.query("*STB?;*TST?"), "0;0")

    def test_settings_save_and_load(self):
        self.scpi.write('TAP1 0.3;:DATA:CROSs 1.5;:MMEMory:STORe "saved.cfg"')
        self.scpi.write("TAP1 0.1;:DATA:CROS -1")
        self.scpi.write('MMEM:LOAD "saved.cfg"')
        self.assertEqual(self.scpi.query("TAP1?;:DATA:CROS?"), "0.3;1.5")
        self.assertEqual(self.scpi.query("SYST:ERR?"), '0,"No error"')
        with open(self.program.file("saved.cfg")) as saved:
            self.assertIn("TUNE1 0.3000\n", saved.read())
        self.assertEqual(self.scpi.query("*OPC?"), "1")
        self.assertEqual(last_dac_word(self.program.bus_log(), 1, 1), tap1_code(0.3))
        size = os.path.getsize(self.program.file("saved.cfg"))
        self.assertIn(f'"saved.cfg,,{size}"', self.scpi.query("MMEM:CAT?"))
        self.scpi.write('MMEM:LOAD "missing.cfg"')
        self.assertEqual(self.scpi.query("SYST:ERR?"),
                         '-256,"File name not found;missing.cfg: No such file or directory"')
        self.scpi.write('MMEM:STOR "../escaped.cfg"')
        self.assertEqual(self.scpi.query("SYST:ERR?"),
                         '-257,"File name error;../escaped.cfg is outside the settings folder"')

    def test_a_second_client_is_served_beside_the_first_and_shares_its_errors(self):
        self.assertEqual(self.scpi.query("*OPC?"), "1")
        second = self.program.session()
        self.addCleanup(second.close)
        self.assertEqual(second.query("*IDN?"), f"VORXLABS,VORX_4270-EV,{self.program.serial},1.0.9")
        second.write("TAP1 0.9")
        self.assertEqual(second.query("*OPC?"), "1")
        self.assertEqual(self.scpi.query("SYST:ERR?"), '-222,"Data out of range;0 to 0.375"')
        self.assertEqual(second.query("SYST:ERR?"), '0,"No error"')

    def test_the_sweep_example_writes_its_table(self):
        self.close_session()
        table = self.program.file("sweep.csv")
        subprocess.run(
            [sys.executable, os.path.join(EXAMPLES, "sweep_vth.py"), "--port", str(self.program.port),
             "--steps", "3", "--settle", "0", "--out", table],
            check=True, timeout=60, stdout=subprocess.DEVNULL)
        with open(table, newline="") as written:
            rows = list(csv.reader(written))
        self.assertEqual(rows[0], ["vth", "die_temperature_degC", "duty_cycle_1", "duty_cycle_2"])
        self.assertEqual([row[0] for row in rows[1:]], ["-2", "-1", "0"])


if __name__ == "__main__":
    PROGRAM, SETTINGS = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
