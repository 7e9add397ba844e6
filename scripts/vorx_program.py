"""Starts vorx-control in a working directory with its options and
environment, finds the port its remote interface listens on, keeps what it
prints, and ends it together with everything it started.

The program may run under a launcher (the USB emulator under
umockdev-wrapper, say), which then ends with it. It runs offscreen unless the
environment says otherwise, in a process group of its own, with its standard
output and standard error read into one bounded record. Only the standard
library is used: a caller that speaks PyVISA imports it itself."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import threading

REMOTE_LINE = re.compile(r"remote control on \S+ port (\d+)")
MAX_LINE_BYTES = 4096
MAX_KEPT_BYTES = 1 << 20
VIRTUAL_BOARD_CONTROL = "board.sock"
BUS_LOG = "bus.log"
STARTUP_TIMEOUT_S = 30


class StartFailed(Exception):
    """The program ended, or did not say what was awaited, at start."""


def own_serial(tag="R"):
    """A virtual board's serial number no copy of the program elsewhere on the machine uses."""
    return f"{tag}{os.getpid()}"


class Output:
    """What a process prints, line by line, as it prints it: the first
    MAX_KEPT_BYTES in memory, every line also in `copy` (a file) when given."""

    def __init__(self, stream, copy=None):
        self._stream = stream
        self._copy = copy
        self._lines = []
        self._kept_bytes = 0
        self._dropped = 0
        self._ended = False
        self._changed = threading.Condition()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        # Reads on until the stream ends, so that the process never blocks on a full pipe.
        for chunk in iter(lambda: self._stream.readline(MAX_LINE_BYTES), b""):
            line = chunk.decode("utf-8", "replace")
            if self._copy:
                self._copy.write(line)
                self._copy.flush()
            with self._changed:
                self._keep(line)
                self._changed.notify_all()
        with self._changed:
            self._ended = True
            self._changed.notify_all()

    def _keep(self, line):
        if self._kept_bytes + len(line) > MAX_KEPT_BYTES:
            self._dropped += 1
            return
        self._lines.append(line)
        self._kept_bytes += len(line)

    def lines(self):
        with self._changed:
            return list(self._lines)

    def text(self):
        with self._changed:
            dropped = f"[{self._dropped} more lines not kept]\n" if self._dropped else ""
            return "".join(self._lines) + dropped

    def wait_for(self, found, timeout):
        """Waits until found(lines) gives something other than None, or the stream ends, or timeout
        seconds pass; what found gave, or None."""
        with self._changed:
            self._changed.wait_for(lambda: found(self._lines) is not None or self._ended, timeout=timeout)
            return found(self._lines)

    def wait_for_end(self, timeout):
        self._reader.join(timeout=timeout)
        return not self._reader.is_alive()

    def close(self, timeout):
        if self.wait_for_end(timeout):
            self._stream.close()
            if self._copy:
                self._copy.close()


class VorxProgram:
    """program: the path of vorx-control; arguments: its command-line options.
    directory: its working directory (made, and removed by close(), unless given).
    settings: a file copied in as its settings.cfg. boards: its virtual boards
    (VORX_VIRTUAL_BOARD) with their control socket at control_path; without them
    it has no virtual board. bus_log: it logs the bus to bus.log in its directory.
    environment: variables set over those of this process.
    launcher: the command that runs the program, before it on the command line.
    output_file: a path that receives a copy of all it prints, line by line.
    preexec_fn: run in the child before the program starts. user: the uid to run it as (needs
    root); its working directory is then that user's, and its home."""

    def __init__(self, program, arguments=(), *, directory=None, settings=None, boards=None, bus_log=False,
                 environment=None, launcher=(), output_file=None, preexec_fn=None, user=None):
        self._own_directory = directory is None
        self.directory = tempfile.mkdtemp(prefix="vorx-") if directory is None else directory
        self.control_path = self.file(VIRTUAL_BOARD_CONTROL) if boards is not None else None
        self.port = None
        self._program_pid = None
        self._launched = bool(launcher)
        copy = None
        try:
            if settings:
                shutil.copy(settings, self.file("settings.cfg"))
            copy = open(output_file, "w") if output_file else None
            environment = self._environment(boards, bus_log, environment)
            as_user = {}
            if user is not None:
                self._give_to(user)
                environment.update(HOME=self.directory, XDG_RUNTIME_DIR=self.directory)
                as_user = dict(user=user, group=user, extra_groups=[])
            self.process = subprocess.Popen([*launcher, program, *arguments], cwd=self.directory, env=environment,
                                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                            stderr=subprocess.STDOUT, start_new_session=True, preexec_fn=preexec_fn,
                                            **as_user)
        except OSError:
            if copy:
                copy.close()
            self._remove_own_directory()
            raise
        self.output = Output(self.process.stdout, copy)

    def _environment(self, boards, bus_log, overrides):
        environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        for name in ("VORX_VIRTUAL_BOARD", "VORX_VIRTUAL_BOARD_CONTROL"):
            environment.pop(name, None)
        if boards is not None:
            environment.update(VORX_VIRTUAL_BOARD=boards, VORX_VIRTUAL_BOARD_CONTROL=self.control_path)
        if bus_log:
            environment.update(VORX_BUS_LOG=self.file(BUS_LOG))
        environment.update(overrides or {})
        return environment

    def _give_to(self, user):
        for path in [self.directory] + [self.file(name) for name in os.listdir(self.directory)]:
            os.chown(path, user, user)

    def file(self, name):
        return os.path.join(self.directory, name)

    def bus_log(self):
        with open(self.file(BUS_LOG)) as log:
            return log.read().splitlines()

    def wait_for_port(self, timeout):
        """The port the remote interface listens on, once the program has said so. A program that
        ends first, or does not say so within timeout seconds, is closed and StartFailed raised."""

        def port(lines):
            for line in lines:
                found = REMOTE_LINE.search(line)
                if found:
                    return int(found.group(1))
            return None

        self.port = self.output.wait_for(port, timeout)
        if self.port is None:
            why = "did not listen within %g s" % timeout if self.running() else "ended at start"
            failure = StartFailed(f"the program {why}:\n{self.output.text()}")
            self.close()
            raise failure
        return self.port

    def says(self, text, timeout):
        """Waits until a line the program printed holds text; False if it ends or timeout seconds
        pass first."""
        def holding(lines):
            return True if any(text in line for line in lines) else None

        return self.output.wait_for(holding, timeout) is not None

    def running(self):
        return self.process.poll() is None

    def resident_kib(self):
        """VmRSS of vorx-control itself (under a launcher, the one in its process group); None once
        it has ended."""
        try:
            with open(f"/proc/{self._vorx_control_pid()}/status") as status:
                for line in status:
                    if line.startswith("VmRSS:"):
                        return int(line.split()[1])
        except (OSError, TypeError):
            pass
        return None

    def _vorx_control_pid(self):
        if self._program_pid is None:
            self._program_pid = self._find_program() if self._launched else self.process.pid
        return self._program_pid

    def _find_program(self):
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    text = stat.read()
            except OSError:
                continue
            name = text[text.index("(") + 1:text.rindex(")")]
            group = int(text[text.rindex(")") + 2:].split()[2])
            if name == "vorx-control" and group == self.process.pid:
                return int(entry)
        return None

    def end(self, grace=10.0):
        """Ends the program and everything started with it: SIGTERM, then SIGKILL to whatever is
        left grace seconds later; bounded. The exit status, or None if it did not end."""
        for number in (signal.SIGTERM, signal.SIGKILL):
            if not self._signal_group(number):
                break
            try:
                self.process.wait(timeout=grace)
                break
            except subprocess.TimeoutExpired:
                continue
        self._signal_group(signal.SIGKILL)  # what the leader left behind
        return self.process.poll()

    def _signal_group(self, number):
        try:
            os.killpg(self.process.pid, number)
            return True
        except ProcessLookupError:
            return False

    def close(self, grace=10.0):
        """Ends it, stops reading what it prints and removes its directory if it made it; the exit
        status end() gives."""
        status = self.end(grace)
        self.output.close(grace)
        self._remove_own_directory()
        return status

    def _remove_own_directory(self):
        if self._own_directory:
            shutil.rmtree(self.directory, ignore_errors=True)


class RemoteProgram(VorxProgram):
    """The program on virtual boards, with its bus log and its remote interface on a port the
    system picks, in a scratch working directory of its own; started once it listens.
    boards: the virtual boards; by default one VORX_4270-EV with a serial number of its own
    (serial), so that copies of the program on the machine, which drive other boards, do not
    keep it out."""

    def __init__(self, program, settings=None, boards=None, arguments=(), environment=None,
                 timeout=STARTUP_TIMEOUT_S, user=None):
        self.serial = own_serial()
        super().__init__(program, ["--remote", "127.0.0.1:0", *arguments], settings=settings,
                         boards=f"VORX_4270-EV:{self.serial}" if boards is None else boards, bus_log=True,
                         environment=environment, user=user)
        self.wait_for_port(timeout)


class EmulatedChipProgram(VorxProgram):
    """The program on an FTDI chip that build's vorx-usb-emulator emulates (under umockdev-wrapper),
    with emulator_options (a chip, USB time, readings), in a scratch directory of its own that also
    holds the emulator's control socket (control_path) and is the program's XDG_RUNTIME_DIR; its
    remote interface on a loopback port the system picks. Started once it listens."""

    def __init__(self, build, emulator_options=(), settings=None, timeout=60):
        directory = tempfile.mkdtemp(prefix="vorx-emulated-")
        control_path = os.path.join(directory, "chip.sock")
        emulator = os.path.join(build, "tests", "usb_emulation", "vorx-usb-emulator")
        try:
            super().__init__(os.path.join(build, "vorx-control"), ["--remote", "127.0.0.1:0"], directory=directory,
                             settings=settings, environment={"XDG_RUNTIME_DIR": directory},
                             launcher=["umockdev-wrapper", emulator, *emulator_options, "--control", control_path,
                                       "--"])
        except OSError:
            shutil.rmtree(directory, ignore_errors=True)
            raise
        self._own_directory = True
        self.control_path = control_path
        try:
            self.wait_for_port(timeout)
        except BaseException:
            self.close()
            raise
