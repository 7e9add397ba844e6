#!/usr/bin/python3
"""Another user of the machine cannot drive the program: the real program,
running as root, refuses a loopback client of user nobody at once (sends it
nothing, runs none of its lines, names it on standard error), serves a client
of its own user, and serves nobody too once --remote-any-user is given; run
as nobody, it serves nobody's clients and root's, and refuses a third user's.

Needs root, to run the client as another user (setpriv); skips otherwise.

Usage: other_users_test.py PROGRAM SETTINGS_FILE [unittest options]"""

import os
import pwd
import shutil
import socket
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from vorx_program import RemoteProgram  # noqa: E402

PROGRAM = None
SETTINGS = None
CLIENT_TIMEOUT_S = 20

# A client that sends a query, a store and *OPC?, then prints whatever comes
# back until the connection ends.
CLIENT = r"""
import socket, sys
connection = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=10)
try:
    connection.sendall(b"*IDN?\nMMEM:STOR 'planted-by-another-user.cfg'\n*OPC?\n")
except OSError:
    pass
received = b""
try:
    while chunk := connection.recv(4096):
        received += chunk
        if received.count(b"\n") == 2:
            break
except ConnectionResetError:
    pass
sys.stdout.write(received.decode(errors="replace"))
"""


def other_user():
    """The uid of user nobody, or why no client can be run as another user."""
    if os.geteuid() != 0:
        return None, "running a client as another user needs root"
    if not shutil.which("setpriv"):
        return None, "setpriv (util-linux) is missing"
    try:
        return pwd.getpwnam("nobody").pw_uid, None
    except KeyError:
        return None, "there is no user nobody"


def client_as(uid, port):
    command = [sys.executable, "-c", CLIENT, str(port)]
    if uid != os.geteuid():
        command = ["setpriv", f"--reuid={uid}", f"--regid={uid}", "--clear-groups", *command]
    done = subprocess.run(command, cwd="/", capture_output=True, text=True, timeout=CLIENT_TIMEOUT_S)
    if done.returncode != 0:
        raise AssertionError(f"the client as user {uid} failed: {done.stderr}")
    return done.stdout.splitlines()


class OtherUsers(unittest.TestCase):
    def setUp(self):
        self.nobody, why = other_user()
        if self.nobody is None:
            self.skipTest(why)

    def start(self, *arguments, user=None):
        """The program; program.output keeps all it prints."""
        program = RemoteProgram(PROGRAM, SETTINGS, arguments=arguments, user=user)
        self.addCleanup(program.close)
        return program

    def test_a_client_of_another_user_is_refused_at_once_and_one_of_the_same_user_served(self):
        program = self.start()
        with open(program.file("settings.cfg")) as settings:
            settings_before = settings.read()

        self.assertEqual(client_as(self.nobody, program.port), [])
        self.assertFalse(os.path.exists(program.file("planted-by-another-user.cfg")))
        served = client_as(os.geteuid(), program.port)
        self.assertTrue(served[0].startswith("VORXLABS,VORX_4270-EV,"), served)
        self.assertEqual(served[1], "1")
        with open(program.file("settings.cfg")) as settings:
            self.assertEqual(settings.read(), settings_before)
        self.assertTrue(os.path.exists(program.file("planted-by-another-user.cfg")),
                        "the store of the client of the same user")
        program.close()

        refusals = [line for line in program.output.lines() if "refused a remote client" in line]
        self.assertEqual(len(refusals), 1, program.output.lines())
        self.assertIn(f"it is user {self.nobody}'s", refusals[0])
        self.assertIn("--remote-any-user", refusals[0])

    def test_run_by_another_user_it_serves_that_user_and_root_and_refuses_a_third(self):
        program = self.start(user=self.nobody)
        for uid in (self.nobody, 0):
            with self.subTest(client=uid):
                served = client_as(uid, program.port)
                self.assertTrue(served and served[0].startswith("VORXLABS,"), served)
        third = self.nobody - 1
        self.assertEqual(client_as(third, program.port), [])
        program.close()
        refusals = [line for line in program.output.lines() if "refused a remote client" in line]
        self.assertEqual(len(refusals), 1, program.output.lines())
        self.assertIn(f"it is user {third}'s, and only this program's user ({self.nobody}) and root", refusals[0])

    def test_every_user_is_served_with_remote_any_user(self):
        program = self.start("--remote-any-user")
        served = client_as(self.nobody, program.port)
        self.assertTrue(served and served[0].startswith("VORXLABS,"), served)
        program.close()
        self.assertFalse([line for line in program.output.lines() if "refused" in line], program.output.lines())
        self.assertTrue([line for line in program.output.lines() if "every user of this machine" in line], program.output.lines())


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    SETTINGS = sys.argv.pop(1)
    unittest.main()
