"""Endings the operator did not choose keep the settings as Quit does: the real
program on the virtual board, a change over its remote interface, then a
termination signal (twice in a row, as an impatient shutdown sends it), or the
X display going away under it.

Usage: endings_test.py PROGRAM SETTINGS_FILE
"""

import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import unittest

STARTUP_TIMEOUT_S = 30
END_TIMEOUT_S = 20
MARKER = "remote control on 127.0.0.1 port "


class Program:
    """vorx-control in a scratch folder of its own, with the complete settings file."""

    def __init__(self, program, settings, environment):
        self.directory = tempfile.mkdtemp(prefix="vorx-endings-")
        os.chmod(self.directory, 0o700)
        shutil.copy(settings, self.file("settings.cfg"))
        env = dict(os.environ)
        # a serial number of its own: copies of the program on the machine drive other boards
        env.update(VORX_VIRTUAL_BOARD=f"VORX_4270-EV:E{os.getpid()}-{id(self) % 10000}")
        env.update(environment)
        self.process = subprocess.Popen(
            [program, "--remote", "127.0.0.1:0"],
            cwd=self.directory,
            env=env,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE,
            text=True,
        )
        self.port = None
        self.errors = []
        listening = threading.Event()

        def read_errors():
            for line in self.process.stderr:
                self.errors.append(line)
                if MARKER in line and self.port is None:
                    self.port = int(line.split(MARKER)[1])
                    listening.set()
            listening.set()

        self.reader = threading.Thread(target=read_errors, daemon=True)
        self.reader.start()
        if not listening.wait(STARTUP_TIMEOUT_S) or self.port is None:
            self.close()
            raise RuntimeError("vorx-control did not start listening: " + "".join(self.errors))

    def file(self, name):
        return os.path.join(self.directory, name)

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

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=10)
        self.reader.join(timeout=10)
        self.process.stderr.close()
        shutil.rmtree(self.directory, ignore_errors=True)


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
                self.assertEqual(program.wait(), 0, "".join(program.errors))
                self.assertEqual(program.settings_line("VTH"), "VTH -1.2500")
                with open(program.file("settings.cfg")) as settings:
                    self.assertEqual(len(settings.read().splitlines()), 24)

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
        self.assertEqual(program.settings_line("VTH"), "VTH -0.7500", "".join(program.errors))


if __name__ == "__main__":
    Endings.program, Endings.settings = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
