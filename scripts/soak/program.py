"""The program under soak, started in a scratch directory of its own: on the
virtual board, or on an FTDI chip emulated by vorx-usb-emulator under
umockdev-wrapper. It listens for SCPI on a port the system picks, logs its
readings, and runs in a process group of its own that stop() ends whole."""

import os
import re
import shutil
import signal
import subprocess
import time

# The virtual board has a serial number of its own, so that a copy running
# elsewhere on the machine, which guards its own board, does not keep it out.
BOARD = f"VORX_4270-EV:SOAK{os.getpid()}"
# The emulated board's ADC inputs: duty-cycle monitors 1 and 2, die temperature.
EMULATED_ADC_INPUTS = {1: 1.25, 2: 2.5, 3: 0.362}
REMOTE_LINE = re.compile(r"remote control on \S+ port (\d+)")


class StartFailed(Exception):
    pass


class Program:
    def __init__(self, build_dir, settings_file, scratch, virtual):
        self.scratch = scratch
        self.virtual = virtual
        self.control_path = os.path.join(scratch, "board-control")
        self.readings_path = os.path.join(scratch, "readings.csv")
        self.output_path = os.path.join(scratch, "program-output.txt")
        self._build_dir = build_dir
        self._process = None
        shutil.copy(settings_file, os.path.join(scratch, "settings.cfg"))

    def adc_inputs(self):
        """The volts on the board's ADC inputs by channel (the virtual board's stay at 0 V)."""
        return {} if self.virtual else dict(EMULATED_ADC_INPUTS)

    def start(self):
        program = [os.path.join(self._build_dir, "vorx-control"), "--remote", "0",
                   "--log-readings", self.readings_path]
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=self.scratch,
                   XDG_CONFIG_HOME=os.path.join(self.scratch, "config"))
        env.pop("VORX_VIRTUAL_BOARD_CONTROL", None)
        env.pop("VORX_VIRTUAL_BOARD", None)
        if self.virtual:
            env.update(VORX_VIRTUAL_BOARD=BOARD, VORX_VIRTUAL_BOARD_CONTROL=self.control_path)
            command = program
        else:
            emulator = os.path.join(self._build_dir, "tests", "usb_emulation", "vorx-usb-emulator")
            adc = []
            for channel, volts in EMULATED_ADC_INPUTS.items():
                adc += ["--adc", f"{channel}={volts}"]
            command = ["umockdev-wrapper", emulator, "--control", self.control_path, *adc, "--", *program]
        with open(self.output_path, "wb") as output:
            self._process = subprocess.Popen(command, cwd=self.scratch, env=env, stdin=subprocess.DEVNULL,
                                             stdout=output, stderr=subprocess.STDOUT, start_new_session=True)

    def remote_port(self, timeout):
        """The port the program says it listens on, once it has said so."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = REMOTE_LINE.search(self.output())
            if found:
                return int(found.group(1))
            if not self.running():
                raise StartFailed(f"the program ended at start:\n{self.output()}")
            time.sleep(0.05)
        raise StartFailed(f"the program did not listen within {timeout} s:\n{self.output()}")

    def wait_for_control_socket(self, timeout):
        deadline = time.monotonic() + timeout
        while not os.path.exists(self.control_path):
            if time.monotonic() > deadline or not self.running():
                raise StartFailed(f"no control socket at {self.control_path}:\n{self.output()}")
            time.sleep(0.05)

    def output(self):
        with open(self.output_path, "rb") as output:
            return output.read().decode("utf-8", "replace")

    def running(self):
        return self._process is not None and self._process.poll() is None

    def resident_kib(self):
        """VmRSS of vorx-control itself (under the emulator, its child)."""
        pid = self._program_pid()
        try:
            with open(f"/proc/{pid}/status") as status:
                for line in status:
                    if line.startswith("VmRSS:"):
                        return int(line.split()[1])
        except (OSError, TypeError):
            pass
        return None

    def _program_pid(self):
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
            if name == "vorx-control" and group == self._process.pid:
                return int(entry)
        return None

    def stop(self):
        """Ends the program and everything started with it; bounded."""
        if self._process is None:
            return
        for sig, grace in ((signal.SIGTERM, 5.0), (signal.SIGKILL, 5.0)):
            try:
                os.killpg(self._process.pid, sig)
            except ProcessLookupError:
                break
            try:
                self._process.wait(timeout=grace)
                break
            except subprocess.TimeoutExpired:
                continue
        try:
            os.killpg(self._process.pid, signal.SIGKILL)  # what the leader left behind
        except ProcessLookupError:
            pass
