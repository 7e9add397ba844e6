"""A file-size limit ends no part of the program: the real program on the
virtual board, with its bus log, its bus trace and its readings log all
reaching the limit, runs on, says once on standard error that each bus file
stops there, and on SIGTERM still saves its settings and exits with status 0.

Usage: file_size_limit_test.py PROGRAM SETTINGS_FILE
"""

import ctypes
import os
import resource
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import unittest

LIMIT = 4096
TIMEOUT_S = 30
IN_CLOSE_WRITE = 0x08
STOPS = {"bus log": "the bus log stops here", "bus trace": "the bus trace stops here"}


def limit_file_size():
    """In the child: files may not grow beyond LIMIT bytes. The signal this
    raises is the default one there (subprocess restores it), which ends a
    process that does not hold it off."""
    _, hard = resource.getrlimit(resource.RLIMIT_FSIZE)
    resource.setrlimit(resource.RLIMIT_FSIZE, (LIMIT, hard))


class ClosedAfterWriting:
    """Tells when a file that was open for writing is closed (inotify)."""

    def __init__(self, path):
        self.libc = ctypes.CDLL(None, use_errno=True)
        self.fd = self.libc.inotify_init1(os.O_CLOEXEC)
        if self.fd < 0 or self.libc.inotify_add_watch(self.fd, path.encode(), IN_CLOSE_WRITE) < 0:
            raise OSError(ctypes.get_errno(), "inotify")

    def wait(self):
        ready, _, _ = select.select([self.fd], [], [], TIMEOUT_S)
        return bool(ready) and len(os.read(self.fd, 4096)) > 0

    def close(self):
        os.close(self.fd)


class LimitedProgram:
    """vorx-control in a scratch folder, every file it writes at the limit."""

    def __init__(self, program, settings):
        self.directory = tempfile.mkdtemp(prefix="vorx-limit-")
        os.chmod(self.directory, 0o700)
        with open(settings) as complete, open(self.file("settings.cfg"), "w") as lower:
            lower.write(complete.read().lower())  # read in any case, saved in capitals
        with open(self.file("bus.log"), "w") as log:  # earlier runs' history, just short of the limit
            log.write("CLOSE\n" * ((LIMIT - 8) // 6))
        with open(self.file("readings.csv"), "w") as readings:  # full: no row fits
            readings.write(("x" * 63 + "\n") * (LIMIT // 64))
        self.readings_closed = ClosedAfterWriting(self.file("readings.csv"))
        env = dict(os.environ)
        env.update(
            QT_QPA_PLATFORM="offscreen",
            # a serial number of its own: copies of the program on the machine drive other boards
            VORX_VIRTUAL_BOARD=f"VORX_4270-EV:L{os.getpid()}",
            VORX_BUS_LOG=self.file("bus.log"),
            VORX_BUS_VCD=self.file("bus.vcd"),
        )
        self.process = subprocess.Popen(
            [program, "--log-readings", self.file("readings.csv")],
            cwd=self.directory,
            env=env,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE,
            text=True,
            preexec_fn=limit_file_size,
        )
        self.errors = []
        self.ended = False
        self.changed = threading.Condition()
        self.reader = threading.Thread(target=self.read_errors, daemon=True)
        self.reader.start()

    def read_errors(self):
        for line in self.process.stderr:
            with self.changed:
                self.errors.append(line)
                self.changed.notify_all()
        with self.changed:
            self.ended = True
            self.changed.notify_all()

    def says(self, text):
        """Waits until a line on standard error holds text, or the stream ends."""
        said = lambda: any(text in line for line in self.errors)
        with self.changed:
            self.changed.wait_for(lambda: said() or self.ended, timeout=TIMEOUT_S)
            return said()

    def file(self, name):
        return os.path.join(self.directory, name)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=10)
        self.reader.join(timeout=10)
        self.process.stderr.close()
        self.readings_closed.close()
        shutil.rmtree(self.directory, ignore_errors=True)


class FileSizeLimit(unittest.TestCase):
    program = None
    settings = None

    def test_every_file_at_the_limit_stops_alone_and_the_program_runs_on(self):
        program = LimitedProgram(self.program, self.settings)
        self.addCleanup(program.close)
        for text in STOPS.values():
            self.assertTrue(program.says(text), "".join(program.errors))
        # The first read-back's row does not fit: the readings log reports it and closes its file.
        self.assertTrue(program.readings_closed.wait(), "the readings log was not closed")
        self.assertIsNone(program.process.poll(), "".join(program.errors))

        program.process.send_signal(signal.SIGTERM)
        self.assertEqual(program.process.wait(timeout=TIMEOUT_S), 0, "".join(program.errors))
        with open(program.file("settings.cfg")) as saved, open(self.settings) as complete:
            self.assertEqual(saved.read(), complete.read())
        for name in ("bus.log", "bus.vcd", "readings.csv"):
            self.assertLessEqual(os.path.getsize(program.file(name)), LIMIT, name)
        program.reader.join(timeout=TIMEOUT_S)
        for what, text in STOPS.items():
            self.assertEqual(sum(text in line for line in program.errors), 1, what)


if __name__ == "__main__":
    FileSizeLimit.program, FileSizeLimit.settings = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
