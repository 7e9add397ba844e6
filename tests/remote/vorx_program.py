"""Starts vorx-control offscreen on the virtual board with its remote
interface on a port the system picks, in a scratch working directory of its
own, and opens PyVISA sessions to it."""

import os
import shutil
import subprocess
import tempfile
import threading

import pyvisa

STARTUP_TIMEOUT_S = 30
VISA_TIMEOUT_MS = 10000


def own_serial(tag="R"):
    """A virtual board's serial number no other test or running copy uses."""
    return f"{tag}{os.getpid()}"


class VorxProgram:
    """boards: the virtual boards (VORX_VIRTUAL_BOARD; "" for none); by default one
    VORX_4270-EV with a serial number of its own, so that copies of the program on the
    machine, which drive other boards, do not keep it out. arguments: more command-line
    options. environment: variables set over its own (QT_QPA_PLATFORM and DISPLAY for an
    X display, say). keep_errors: errors holds all it says on standard error, not only
    what it said before it listened. user: the uid to run it as (needs root), its scratch
    directory then that user's and its home."""

    def __init__(self, program, settings=None, boards=None, arguments=(), environment=None, keep_errors=False,
                 user=None):
        self.serial = own_serial()
        self.directory = tempfile.mkdtemp(prefix="vorx-remote-")
        if settings:
            shutil.copy(settings, os.path.join(self.directory, "settings.cfg"))
        as_user = {}
        if user is not None:
            for path in [self.directory] + [os.path.join(self.directory, name) for name in os.listdir(self.directory)]:
                os.chown(path, user, user)
            as_user = dict(user=user, group=user, extra_groups=[])
        env = dict(os.environ)
        env.update(
            QT_QPA_PLATFORM="offscreen",
            VORX_VIRTUAL_BOARD=f"VORX_4270-EV:{self.serial}" if boards is None else boards,
            VORX_BUS_LOG=os.path.join(self.directory, "bus.log"),
        )
        self.control_path = os.path.join(self.directory, "board.sock")
        env.update(VORX_VIRTUAL_BOARD_CONTROL=self.control_path)
        if user is not None:
            env.update(HOME=self.directory, XDG_RUNTIME_DIR=self.directory)
        env.update(environment or {})
        self.process = subprocess.Popen(
            [program, "--remote", "127.0.0.1:0", *arguments],
            cwd=self.directory,
            env=env,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE,
            text=True,
            **as_user,
        )
        self.port = None
        self.errors = []  # what it said before it listened, or all it said
        self._keep_errors = keep_errors
        self._listening = threading.Event()
        self._drain = threading.Thread(target=self._read_errors, daemon=True)
        self._drain.start()
        if not self._listening.wait(STARTUP_TIMEOUT_S) or self.port is None:
            self.close()
            raise RuntimeError("vorx-control did not start listening: " + "".join(self.errors))
        self.resources = pyvisa.ResourceManager("@py")

    def _read_errors(self):
        # Keeps reading so the program never blocks on a full pipe.
        marker = "remote control on 127.0.0.1 port "
        for line in self.process.stderr:
            if self.port is None or self._keep_errors:
                self.errors.append(line)
            if marker in line and self.port is None:
                self.port = int(line.split(marker)[1])
                self._listening.set()
        self._listening.set()

    def session(self):
        """A PyVISA session to the program's raw SCPI socket."""
        resource = self.resources.open_resource(f"TCPIP::127.0.0.1::{self.port}::SOCKET")
        resource.read_termination = "\n"
        resource.write_termination = "\n"
        resource.timeout = VISA_TIMEOUT_MS
        return resource

    def file(self, name):
        return os.path.join(self.directory, name)

    def bus_log(self):
        with open(self.file("bus.log")) as log:
            return log.read().splitlines()

    def close(self):
        if hasattr(self, "resources"):
            self.resources.close()
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(timeout=10)
        self._drain.join(timeout=10)
        self.process.stderr.close()
        shutil.rmtree(self.directory, ignore_errors=True)
