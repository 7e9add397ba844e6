"""The program under soak, started in a scratch directory of its own: on the
virtual board, or on an FTDI chip emulated by vorx-usb-emulator under
umockdev-wrapper. It listens for SCPI on a port the system picks, logs its
readings, and ends whole with everything started with it. Without a
settings file to copy in, its start-up "Restore Error" box stays open."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from vorx_program import VIRTUAL_BOARD_CONTROL, StartFailed, VorxProgram  # noqa: E402

# The virtual board and the emulated chip have a serial number of their own, so
# that a copy running elsewhere on the machine, which guards its own board, does
# not keep them out.
BOARD = f"VORX_4270-EV:SOAK{os.getpid()}"
# The emulated board's ADC inputs: duty-cycle monitors 1 and 2, die temperature.
EMULATED_ADC_INPUTS = {1: 1.25, 2: 2.5, 3: 0.362}
STOP_GRACE_S = 5.0


class Program:
    def __init__(self, build_dir, settings_file, scratch, virtual):
        self.scratch = scratch
        self.virtual = virtual
        # the virtual board's control socket, or the emulator's
        self.control_path = os.path.join(scratch, VIRTUAL_BOARD_CONTROL)
        self.readings_path = os.path.join(scratch, "readings.csv")
        self.output_path = os.path.join(scratch, "program-output.txt")
        self._build_dir = build_dir
        self._settings_file = settings_file
        self._vorx = None

    def adc_inputs(self):
        """The volts on the board's ADC inputs by channel (the virtual board's stay at 0 V)."""
        return {} if self.virtual else dict(EMULATED_ADC_INPUTS)

    def start(self):
        environment = {"XDG_RUNTIME_DIR": self.scratch, "XDG_CONFIG_HOME": os.path.join(self.scratch, "config")}
        if self.virtual:
            boards, launcher = BOARD, ()
        else:
            emulator = os.path.join(self._build_dir, "tests", "usb_emulation", "vorx-usb-emulator")
            adc = []
            for channel, volts in EMULATED_ADC_INPUTS.items():
                adc += ["--adc", f"{channel}={volts}"]
            boards, launcher = None, ["umockdev-wrapper", emulator, "--chip", BOARD, "--control", self.control_path,
                                      *adc, "--"]
        self._vorx = VorxProgram(os.path.join(self._build_dir, "vorx-control"),
                                 ["--remote", "0", "--log-readings", self.readings_path], directory=self.scratch,
                                 settings=self._settings_file, boards=boards, environment=environment,
                                 launcher=launcher, output_file=self.output_path)

    def remote_port(self, timeout):
        """The port the program says it listens on, once it has said so."""
        return self._vorx.wait_for_port(timeout)

    def wait_for_control_socket(self, timeout):
        deadline = time.monotonic() + timeout
        while not os.path.exists(self.control_path):
            if time.monotonic() > deadline or not self.running():
                raise StartFailed(f"no control socket at {self.control_path}:\n{self.output()}")
            time.sleep(0.05)

    def output(self):
        return self._vorx.output.text()

    def running(self):
        return self._vorx is not None and self._vorx.running()

    def resident_kib(self):
        """VmRSS of vorx-control itself (under the emulator, its child)."""
        return self._vorx.resident_kib() if self._vorx else None

    def stop(self):
        """Ends the program and everything started with it; bounded. Its exit status (0 for a
        program that saved and ended on SIGTERM), or None if it did not end or never started."""
        return self._vorx.close(STOP_GRACE_S) if self._vorx is not None else None
