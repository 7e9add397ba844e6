"""Endings the operator did not choose keep the settings as Quit does: the real
program on the virtual board, a change over its remote interface, then a
termination signal (twice in a row, as an impatient shutdown sends it, or while
the start-up's box is open), or the X display going away under it.

Usage: endings_test.py PROGRAM SETTINGS_FILE
"""

import os
import shutil
import signal
import socket
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from vorx_program import RemoteProgram  # noqa: E402

END_TIMEOUT_S = 20


class Program(RemoteProgram):
    """vorx-control in a scratch folder of its own, with the complete settings file."""

    def __init__(self, program, settings, environment):
        # a serial number of its own: copies of the program on the machine drive other boards,
        # and a copy ending late does not keep the next one out
        board = f"VORX_4270-EV:E{os.getpid()}-{id(self) % 10000}"
        super().__init__(program, settings, boards=board, environment=environment)

    def send(self, *lines):
        """Sends the lines and waits until the program has acted on them."""
        with socket.create_connection(("127.0.0.1", self.port), timeout=10) as connection:
            connection.sendall(("\n".join(lines) + "\n*OPC?\n").encode())
            answer = b""
            while not answer.endswith(b"\n"):
                chunk = connection.recv(64)
                if not chunk:
                    break
                answer += chunk
        return answer.decode().strip()

    def settings_line(self, key):
        with open(self.file("settings.cfg")) as settings:
            for line in settings:
                if line.split(" ")[0] == key:
                    return line.strip()
        return None

    def wait(self):
        return self.process.wait(timeout=END_TIMEOUT_S)


class Endings(unittest.TestCase):
    program = None
    settings = None

    def start(self, **environment):
        program = Program(self.program, self.settings, environment)
        self.addCleanup(program.close)
        self.assertEqual(program.settings_line("VTH"), "VTH -1.1000")
        return program

    def test_a_termination_signal_saves_and_ends_with_status_zero(self):
        for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            with self.subTest(signal=number.name):
                program = self.start(QT_QPA_PLATFORM="offscreen")
                self.assertEqual(program.send("DATA:VTH -1.25"), "1")
                program.process.send_signal(number)
                program.process.send_signal(number)  # a second one during the save changes nothing
                self.assertEqual(program.wait(), 0, program.output.text())
                self.assertEqual(program.settings_line("VTH"), "VTH -1.2500")
                with open(program.file("settings.cfg")) as settings:
                    self.assertEqual(len(settings.read().splitlines()), 24)

    def test_a_termination_signal_while_the_start_up_box_is_open_saves(self):
        # without a settings file the start-up says so in a box; the remote
        # interface works while it is open, and a signal ends the program then
        program = Program(self.program, None, {"QT_QPA_PLATFORM": "offscreen"})
        self.addCleanup(program.close)
        self.assertEqual(program.send("DATA:VTH -1.25"), "1")
        program.process.send_signal(signal.SIGTERM)
        self.assertEqual(program.wait(), 0, program.output.text())
        self.assertEqual(program.settings_line("VTH"), "VTH -1.2500")

    def test_the_display_going_away_saves(self):
        xvfb = shutil.which("Xvfb")
        if not xvfb:
            self.skipTest("Xvfb is not installed")
        read_end, write_end = os.pipe()
        server = subprocess.Popen(
            [xvfb, "-displayfd", str(write_end), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
            pass_fds=(write_end,),
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        os.close(write_end)
        self.addCleanup(server.wait, 10)
        self.addCleanup(server.kill)
        with os.fdopen(read_end) as display_numbers:
            display = display_numbers.readline().strip()
        if not display:
            self.skipTest("Xvfb did not start")
        program = self.start(QT_QPA_PLATFORM="xcb", DISPLAY=":" + display)
        self.assertEqual(program.send("DATA:VTH -0.75"), "1")
        server.kill()
        server.wait(timeout=10)
        program.wait()
        self.assertEqual(program.settings_line("VTH"), "VTH -0.7500", program.output.text())


if __name__ == "__main__":
    Endings.program, Endings.settings = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
