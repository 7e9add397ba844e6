"""The soak: the program on the emulated chip (or the virtual board) for a
number of rounds, driven by an operator over SCPI while the link is put
through faults over the board's control socket; after each fault the board
must hold what the panel shows. scripts/soak.sh builds what is missing and
runs this with Debian's python3:

    python3 scripts/soak --build-dir BUILD --settings FILE [--minutes N | --rounds N] [--seed S] [--virtual]
                         [--action-log FILE]

What repeats. Every choice the soak makes (the operator's changes, the
faults, their lengths and the waits between them) comes from one random
source seeded with --seed, and a run ends after a number of rounds, never at
a time of day, so one seed and one number of rounds make the same actions in
the same order (the action log, action_log.py). On the virtual board that is
the whole run. What the program and the board make of them in time (whether
a short replug lands before or in the watchdog's tick, how many rows the
readings log gains) is not repeated. The emulated chip's socket runs beside
the program, not in it (the virtual board's waits until the program's link
is through), so there a fault lands wherever the program's transfers happen
to be; a cut write that finds no write within its time is noted and followed
by an unplug of the soak's own, an action more in the log.

How the board is checked. The register must equal the image the program
reports (REG?). The sixteen DAC codes are worked out here, independently of
the program, from the slider values the panel shows and each slider's code
formula (expected_board.py): that is what the board holds after the program
has brought it to the panel, and a lost link must always end so (a replugged
board starts at power-on and needs the whole panel again; a board that kept
its power must not have lost anything either). The panel asks for more than
its formulas only where an operator's own change loads a code the replay
would not (a tap change that lowers Tap 2, the second slider of a mirrored
pair): such changes are made between faults only, and before each fault the
settings are stored and restored, so that the board starts every fault as
the replay leaves it; the same check right after that restore, with no fault
in between, tells a fault of the soak's model from a fault of the program.

The readings. While it waits the soak asks the program, every 50 ms, for the
connection and the three readings at one instant: a reading answered while
the link is down, or one the board never gave, is a false reading, as is such
a row in the readings log (readings.py).

The box. On the emulated chip a second, short run follows: the program is
started without a settings file, so its start-up "Restore Error" box stays
open for the whole run (under QT_QPA_PLATFORM=offscreen no one clicks OK),
and the same rounds, with replugs and storms of them as the only faults, run
while the box's loop runs the program's timers and remote interface. The
board must follow the panel and no false reading may appear here either, and
the program must end on SIGTERM as it does without the box. (The virtual
board's socket runs inside the program, between events, so that run is left
to the emulated chip.)

Exit status: 0 when every check held, 1 on any divergence or false reading,
2 when the program could not be started.
"""

import argparse
import os
import random
import shutil
import signal
import sys
import tempfile
import time

from action_log import ActionLog
from expected_board import expected_codes
from faults import EMULATED_KINDS, VIRTUAL_KINDS, Faults
from links import BoardControl, NoAnswer, open_scpi
from operator_changes import Operator
from program import Program, StartFailed
from readings import SHOWN_QUERY, ReadingsCheck, ShownReadings

START_TIMEOUT = 30.0
SCPI_TIMEOUT = 20.0  # longer than a hung chip holds a transfer
RECONNECT_TIMEOUT = 10.0
# Longer than a watchdog tick (0.5 s), so that the program has seen a fault that wrote nothing.
SETTLE_BEFORE_POLL = 0.7
SETTLE_AFTER_CONNECTED = 0.5
WATCH_INTERVAL = 0.05
OUTPUT_MASK = 0xBF
ASYNC_BIT_BANG = 1
# The rounds (operator changes, a restore, a fault) that --minutes plans on each board: the
# rounds, not the clock, end a run, so that one seed repeats it.
ROUNDS_PER_MINUTE = {True: 12, False: 11}
# The rounds with the start-up box open, and their faults by weight.
BOX_ROUNDS = 3
BOX_KINDS = {"replug": 1, "replug-storm": 1}


def parse_arguments():
    parser = argparse.ArgumentParser(prog="soak.sh", description=__doc__.split("\n\n")[0])
    parser.add_argument("--minutes", type=float, default=2.0)
    parser.add_argument("--rounds", type=int, default=None)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--virtual", action="store_true")
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--settings", required=True)
    parser.add_argument("--action-log", default=None)
    return parser.parse_args()


def planned_rounds(arguments):
    if arguments.rounds is not None:
        return max(1, arguments.rounds)
    return max(1, round(arguments.minutes * ROUNDS_PER_MINUTE[arguments.virtual]))


def end_on_signals():
    def leave(signum, _frame):
        raise SystemExit(128 + signum)

    for signum in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(signum, leave)


class Soak:
    """seed: of its random source; kinds: the faults by weight (all the board's kinds unless given)."""

    def __init__(self, seed, program, actions, kinds=None):
        self.rng = random.Random(seed)
        self.kinds = kinds
        self.program = program
        self.actions = actions
        self.scpi = None
        self.control = BoardControl(program.control_path)
        self.operator = None
        self.faults = None
        self.shown = ShownReadings(program.adc_inputs())
        self.divergences = []
        self.checks = 0
        self.rounds = 0

    def connect(self):
        port = self.program.remote_port(START_TIMEOUT)
        self.program.wait_for_control_socket(START_TIMEOUT)
        self.scpi = open_scpi(port, SCPI_TIMEOUT)
        self.operator = Operator(self.rng, self.scpi, self.actions)
        kinds = self.kinds or (VIRTUAL_KINDS if self.program.virtual else EMULATED_KINDS)
        self.faults = Faults(self.rng, self.control, self.operator, kinds, self.actions, self.watch,
                             self.program.readings_path, board_runs_the_socket=self.program.virtual)
        if not self.settle("start-up", SETTLE_BEFORE_POLL + START_TIMEOUT):
            raise StartFailed(f"the program did not connect to the board:\n{self.program.output()}")

    def run(self, rounds):
        while self.rounds < rounds and self.program.running():
            self.rounds += 1
            self.actions.record(f"round {self.rounds}")
            for _ in range(self.rng.randint(1, 4)):
                self.operator.change(safe_only=False)
            self.operator.restore_settings(self.operator.store_settings())
            self.check("after a restore, no fault")
            what = self.faults.inject_one()
            if self.settle(what, RECONNECT_TIMEOUT):
                self.check(what)
        if not self.program.running():
            self.divergences.append("the program ended during the soak")

    def watch(self, seconds):
        """Waits that long, looking at the readings the program shows all the while."""
        end = time.monotonic() + seconds
        while True:
            self.shown.look(self.scpi.ask(SHOWN_QUERY))
            left = end - time.monotonic()
            if left <= 0:
                return
            time.sleep(min(WATCH_INTERVAL, left))

    def settle(self, what, timeout):
        """Until the program shows the board connected, and a while more."""
        self.watch(SETTLE_BEFORE_POLL)
        deadline = time.monotonic() + timeout
        while not self.shown.look(self.scpi.ask(SHOWN_QUERY)):
            if time.monotonic() > deadline:
                self.divergences.append(f"{what}: not connected again within {timeout} s")
                return False
            time.sleep(WATCH_INTERVAL)
        self.watch(SETTLE_AFTER_CONNECTED)
        return True
    def check(self, what):
        """One comparison of the board with the panel; a difference is one divergence."""
        self.checks += 1
        self.scpi.ask("*OPC?")  # what the panel has queued has reached the board
        board = self.control.state()
        codes = expected_codes(self.scpi)
        register = int(self.scpi.ask("REG?"))
        found = []
        if (board.plugged, board.bit_mode, board.mask, board.set_up) != (True, ASYNC_BIT_BANG, OUTPUT_MASK,
                                                                          (True, True)):
            found.append(f"plugged {int(board.plugged)}, bit mode {board.bit_mode}, mask 0x{board.mask:02X}, "
                         f"DACs set up {int(board.set_up[0])} {int(board.set_up[1])}")
        if board.register != register:
            found.append(f"register 0x{board.register:08X}, panel 0x{register:08X}")
        channels = [f"{channel}: {held} for {wanted}"
                    for channel, (held, wanted) in enumerate(zip(board.codes, codes)) if held != wanted]
        if channels:
            found.append("DAC channel " + ", ".join(channels))
        if found:
            self.divergences.append(f"{what}: " + "; ".join(found))


def report(soak, readings, program, resident, seed, elapsed, heading=""):
    faults = soak.faults
    shown = soak.shown
    place = "the virtual board" if program.virtual else "the emulated chip"
    print(f"soak: seed {seed}, {soak.rounds} rounds on {place}{heading} in {elapsed / 60:.1f} minutes")
    if faults:
        kinds = ", ".join(f"{kind} {count}" for kind, count in faults.injected.items())
        print(f"soak: faults injected: {sum(faults.injected.values())} ({kinds})")
        print(f"soak: replugs: {faults.replugs}")
        for note in faults.notes:
            print(f"soak: note: {note}")
    if soak.operator:
        print(f"soak: operator changes: {soak.operator.changes}, refused unexpectedly: "
              f"{len(soak.operator.refusals)}")
        for command, error in soak.operator.refusals[:10]:
            print(f"soak:   {command} -> {error}")
    print(f"soak: divergences: {len(soak.divergences)} in {soak.checks} comparisons of the board with the panel")
    for divergence in soak.divergences[:40]:
        print(f"soak:   {divergence}")
    print(f"soak: false readings: {len(readings.false_rows) + len(shown.false_answers)} "
          f"(logged {len(readings.false_rows)} in rows with the board {readings.with_board}, "
          f"without {readings.without_board}; shown {len(shown.false_answers)} in {shown.looks} looks)")
    for row in readings.false_rows[:10]:
        print(f"soak:   logged {','.join(row)}")
    for answer in shown.false_answers[:10]:
        print(f"soak:   shown {answer} (link up; temperature; duty cycles)")
    start, end = resident
    print(f"soak: program resident memory: {start} KiB at start, {end} KiB at end")
    print(f"soak: {soak.actions.actions} actions logged in {soak.actions.path}")


class Run:
    """One program under soak and what its run found: status 2 until it started, then 0 or 1."""

    def __init__(self, soak, program):
        self.soak = soak
        self.program = program
        self.readings = ReadingsCheck(program.adc_inputs())
        self.status = 2
        self.resident = (None, None)
        self.began = time.monotonic()

    def go(self, rounds):
        at_start = None
        try:
            self.program.start()
            self.soak.connect()
            at_start = self.program.resident_kib()
            self.status = 0
            self.soak.run(rounds)
        except StartFailed as failure:
            print(f"soak: {failure}", file=sys.stderr)
        except NoAnswer as silence:
            self.soak.divergences.append(f"no answer: {silence}")
        finally:
            self.resident = (at_start, self.program.resident_kib())
            ended_with = self.program.stop()
        if self.status == 0 and ended_with != 0:
            self.soak.divergences.append(f"the program ended with status {ended_with} when it was told to end")
        self.readings.scan(self.program.readings_path)
        if self.status == 0 and (self.soak.divergences or self.readings.false_rows or self.soak.shown.false_answers):
            self.status = 1

    def report(self, seed, heading=""):
        report(self.soak, self.readings, self.program, self.resident, seed, time.monotonic() - self.began, heading)


def run_with_the_box_open(arguments, scratch, actions):
    """The program started without a settings file, its "Restore Error" box open all along."""
    directory = os.path.join(scratch, "box")
    os.mkdir(directory)
    actions.record("without a settings file, the start-up box open")
    program = Program(arguments.build_dir, None, directory, virtual=False)
    run = Run(Soak(f"{arguments.seed} box", program, actions, BOX_KINDS), program)
    run.go(BOX_ROUNDS)
    return run


def main():
    arguments = parse_arguments()
    if arguments.seed is None:
        arguments.seed = int(time.time())
    end_on_signals()
    scratch = tempfile.mkdtemp(prefix="vorx-soak-")
    program = Program(arguments.build_dir, arguments.settings, scratch, arguments.virtual)
    actions = ActionLog(arguments.action_log or os.path.join(scratch, "actions.log"))
    print(f"soak: seed {arguments.seed}, {planned_rounds(arguments)} rounds (scratch directory {scratch})",
          flush=True)
    runs = [Run(Soak(arguments.seed, program, actions), program)]
    try:
        runs[0].go(planned_rounds(arguments))
        runs[0].report(arguments.seed)
        if runs[0].status != 2 and not arguments.virtual:
            runs.append(run_with_the_box_open(arguments, scratch, actions))
            runs[1].report(arguments.seed, " with the start-up box open")
    finally:
        actions.close()
    status = max(run.status for run in runs)
    if status == 0:
        shutil.rmtree(scratch, ignore_errors=True)
    else:
        print(f"soak: FAILED; the program's output, settings, readings and actions are kept in {scratch}")
    return status


if __name__ == "__main__":
    sys.exit(main())
