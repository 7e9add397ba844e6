#!/usr/bin/python3
"""The program driven by the clients a lab's scripts use, each for one shot
that writes and closes: lxi-tools' "lxi scpi -r", socat and "nc -N", and
PyVISA's write() then close(). Every write is applied and every query
answered, 20 times of 20; an error one connection sets is read by the next;
two PyVISA clients at once, one sweeping and one reading MEAS:TEMP?, are
both served (scripts/measure-remote-clients.py times the reader). A client tool that is not installed is skipped, and says so.

Usage: one_shot_clients_test.py PROGRAM SETTINGS_FILE [unittest options]"""

import os
import shutil
import socket
import subprocess
import sys
import threading
import unittest

from visa_program import VisaProgram

PROGRAM = None
SETTINGS = None
TRIES = 20
CLIENT_TIMEOUT_S = 10
MAX_ANSWER_BYTES = 4096
SWEEP_STEPS = 200
MAX_READINGS = 100000


def received(connection):
    """The first bytes the connection brings; none once it ends, by a close or a reset (a refused client's line
    unread)."""
    try:
        return connection.recv(MAX_ANSWER_BYTES)
    except ConnectionResetError:
        return b""


def tool(name):
    path = shutil.which(name)
    return unittest.skipIf(path is None, f"{name} is not installed (Debian package: see scripts/install-deps.sh)")


class OneShotClients(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.program = VisaProgram(PROGRAM, SETTINGS)
        cls.table = []

    @classmethod
    def tearDownClass(cls):
        cls.program.close()
        print("\n| Client | Applied / answered |\n|---|---|", file=sys.stderr)
        for client, result in cls.table:
            print(f"| {client} | {result} |", file=sys.stderr)

    def ask(self, line):
        """The answer to one line over a connection of its own (the program's own check)."""
        with socket.create_connection(("127.0.0.1", self.program.port), timeout=CLIENT_TIMEOUT_S) as connection:
            connection.sendall(line.encode() + b"\n")
            answer = b""
            while not answer.endswith(b"\n") and len(answer) < MAX_ANSWER_BYTES:
                chunk = connection.recv(MAX_ANSWER_BYTES)
                if not chunk:
                    break
                answer += chunk
            return answer.decode().strip()

    def run_client(self, command, line):
        """What a one-shot client printed for the line."""
        done = subprocess.run(command, input=(line + "\n").encode() if line is not None else None,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=CLIENT_TIMEOUT_S)
        return done.stdout.decode(errors="replace").strip()

    def writes_applied(self, name, write):
        applied = 0
        for i in range(TRIES):
            value = round(0.01 * (i + 1), 2)
            write(f"TAP1 {value}")
            if float(self.ask("TAP1?")) == value:
                applied += 1
        self.table.append((name, f"{applied} of {TRIES} applied"))
        self.assertEqual(applied, TRIES, name)

    def queries_answered(self, name, query):
        expected = self.ask("*IDN?")
        answered = sum(1 for _ in range(TRIES) if query("*IDN?") == expected)
        self.table.append((name, f"{answered} of {TRIES} answered"))
        self.assertEqual(answered, TRIES, name)

    def lxi(self, line):
        return self.run_client(["lxi", "scpi", "-a", "127.0.0.1", "-p", str(self.program.port), "-r", line], None)

    def socat(self, line):
        return self.run_client(["socat", "-", f"TCP:127.0.0.1:{self.program.port}"], line)

    def nc(self, line):
        return self.run_client(["nc", "-N", "127.0.0.1", str(self.program.port)], line)

    def pyvisa_write(self, line):
        session = self.program.session()
        session.write(line)
        session.close()

    def pyvisa_query(self, line):
        session = self.program.session()
        try:
            return session.query(line)
        finally:
            session.close()

    @tool("lxi")
    def test_lxi_raw(self):
        self.writes_applied('lxi scpi -r "TAP1 v"', self.lxi)
        self.queries_answered('lxi scpi -r "*IDN?"', self.lxi)

    @tool("socat")
    def test_socat(self):
        self.writes_applied("printf 'TAP1 v\\n' | socat - TCP:HOST:PORT", self.socat)
        self.queries_answered("printf '*IDN?\\n' | socat - TCP:HOST:PORT", self.socat)

    @tool("nc")
    def test_netcat(self):
        self.writes_applied("printf 'TAP1 v\\n' | nc -N HOST PORT", self.nc)
        self.queries_answered("printf '*IDN?\\n' | nc -N HOST PORT", self.nc)

    def test_pyvisa(self):
        self.writes_applied('PyVISA write("TAP1 v") then close()', self.pyvisa_write)
        self.queries_answered('PyVISA query("*IDN?") then close()', self.pyvisa_query)

    @tool("socat")
    def test_lines_after_a_query_run_and_every_answer_comes_back(self):
        self.assertEqual(self.run_client(["socat", "-", f"TCP:127.0.0.1:{self.program.port}"],
                                         "TAP1 0.3\n*OPC?\nTAP1?").split(), ["1", "0.3"])

    @tool("lxi")
    def test_an_error_set_by_one_connection_is_read_by_the_next(self):
        self.lxi("*CLS")
        self.lxi("TAP1 0.9")
        self.assertEqual(self.lxi("SYST:ERR:COUN?"), "1")
        self.assertEqual(self.lxi("SYST:ERR?"), '-222,"Data out of range;0 to 0.375"')
        self.assertEqual(self.lxi("SYST:ERR?"), '0,"No error"')

    def test_a_reader_is_served_while_another_client_sweeps(self):
        sweeper = self.program.session()
        reader = self.program.session()
        self.addCleanup(sweeper.close)
        self.addCleanup(reader.close)
        swept = []

        def sweep():
            for step in range(SWEEP_STEPS):
                value = round(0.001 * step, 3)
                sweeper.write(f"TAP1 {value}")
                swept.append(float(sweeper.query("TAP1?")) == value)

        sweeping = threading.Thread(target=sweep)
        sweeping.start()
        readings = []
        while sweeping.is_alive() and len(readings) < MAX_READINGS:
            readings.append(float(reader.query("MEAS:TEMP?")))
        sweeping.join(timeout=CLIENT_TIMEOUT_S)
        self.assertEqual(swept, [True] * SWEEP_STEPS, "a sweep step read back another value")
        self.assertGreater(len(readings), 5, "the reader waited behind the sweep")


class ClientsBeyondTheLimit(unittest.TestCase):
    def test_a_client_beyond_the_limit_is_closed_unanswered_and_named(self):
        program = VisaProgram(PROGRAM, SETTINGS, arguments=["--remote-clients", "1"])
        self.addCleanup(program.close)
        served = program.session()
        self.addCleanup(served.close)
        self.assertEqual(served.query("*OPC?"), "1")
        with socket.create_connection(("127.0.0.1", program.port), timeout=CLIENT_TIMEOUT_S) as refused:
            port = refused.getsockname()[1]
            refused.sendall(b"*IDN?\n")
            self.assertEqual(received(refused), b"", "a refused client was sent something")
        self.assertTrue(program.says(f"refused a remote client from 127.0.0.1 port {port}: as many clients are "
                                     "served as may be (--remote-clients 1)", CLIENT_TIMEOUT_S), program.output.text())
        self.assertEqual(served.query("*OPC?"), "1")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    PROGRAM, SETTINGS = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:])
