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
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from vorx_program import VorxProgram, own_serial  # noqa: E402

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


def folder_at_the_limit(settings):
    """A scratch folder with the settings file, and the logs the program writes at or just short of the limit."""
    directory = tempfile.mkdtemp(prefix="vorx-limit-")
    with open(settings) as complete, open(os.path.join(directory, "settings.cfg"), "w") as lower:
        lower.write(complete.read().lower())  # read in any case, saved in capitals
    with open(os.path.join(directory, "bus.log"), "w") as log:  # earlier runs' history, just short of the limit
        log.write("CLOSE\n" * ((LIMIT - 8) // 6))
    with open(os.path.join(directory, "readings.csv"), "w") as readings:  # full: no row fits
        readings.write(("x" * 63 + "\n") * (LIMIT // 64))
    return directory


class LimitedProgram(VorxProgram):
    """vorx-control in a scratch folder, every file it writes at the limit."""

    def __init__(self, program, settings):
        directory = folder_at_the_limit(settings)
        readings = os.path.join(directory, "readings.csv")
        self.readings_closed = ClosedAfterWriting(readings)
        # a serial number of its own: copies of the program on the machine drive other boards
        super().__init__(program, ["--log-readings", readings], directory=directory,
                         boards=f"VORX_4270-EV:{own_serial('L')}", bus_log=True,
                         environment={"VORX_BUS_VCD": os.path.join(directory, "bus.vcd")},
                         preexec_fn=limit_file_size)

    def close(self):
        super().close()
        self.readings_closed.close()
        shutil.rmtree(self.directory, ignore_errors=True)


class FileSizeLimit(unittest.TestCase):
    program = None
    settings = None

    def test_every_file_at_the_limit_stops_alone_and_the_program_runs_on(self):
        program = LimitedProgram(self.program, self.settings)
        self.addCleanup(program.close)
        for text in STOPS.values():
            self.assertTrue(program.says(text, TIMEOUT_S), program.output.text())
        # The first read-back's row does not fit: the readings log reports it and closes its file.
        self.assertTrue(program.readings_closed.wait(), "the readings log was not closed")
        self.assertTrue(program.running(), program.output.text())

        program.process.send_signal(signal.SIGTERM)
        self.assertEqual(program.process.wait(timeout=TIMEOUT_S), 0, program.output.text())
        with open(program.file("settings.cfg")) as saved, open(self.settings) as complete:
            self.assertEqual(saved.read(), complete.read())
        for name in ("bus.log", "bus.vcd", "readings.csv"):
            self.assertLessEqual(os.path.getsize(program.file(name)), LIMIT, name)
        self.assertTrue(program.output.wait_for_end(TIMEOUT_S))
        for what, text in STOPS.items():
            self.assertEqual(sum(text in line for line in program.output.lines()), 1, what)


if __name__ == "__main__":
    FileSizeLimit.program, FileSizeLimit.settings = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
