"""The faults the soak puts the link through, over the board's control
socket. Each leaves the board plugged in again when it returns; while the
board is out (or the chip silent) the operator goes on making safe changes,
which the program must keep and replay.

Besides single replugs, unplugs and cut writes, faults aim at the moments
that are hardest to get right: a storm of short replugs, each coming at a
random moment after the last plug-in, so that many land while the program
opens the board again or replays what it last sent; a cut write or (on the
emulated chip) a burst of failing transfers in that replay; a chip that stops
answering just as it is opened; a replug while a settings file is being
loaded; and a replug while a read-back's conversions are under way."""

import os
import time

from links import NoAnswer

# Each kind by its weight: the storms, several replugs each, come most often.
VIRTUAL_KINDS = {
    "replug": 1,
    "unplug": 1,
    "midframe": 1,
    "replug-storm": 4,
    "replay-cut": 1,
    "load-replug": 1,
    "readback-replug": 1,
}
EMULATED_KINDS = {
    **VIRTUAL_KINDS,
    "replug-storm": 6,
    "burst": 1,
    "hang": 1,
    "hang-unplug": 1,
    "replay-burst": 1,
    "open-hang": 1,
}
# How long past its own time a fault may take to show on the board.
GRACE = 5.0
# A replug's time out and a storm's length.
SHORT_REPLUG_MS = (10, 300)
STORM_REPLUGS = (5, 14)
# From a plug-in to beyond the watchdog's next tick (every 0.5 s) and the replay after it.
AFTER_PLUG_IN_S = (0.0, 0.8)
# The read-back starts each second and takes some tens of milliseconds: from one row of the
# readings log, this lands in the next read-back's conversions.
NEXT_READBACK_S = (0.90, 1.02)
READBACK_ROW_TIMEOUT = 3.0


class Faults:
    """rng: the soak's random numbers; control: the board's control socket; operator: the
    operator's changes; kinds: the kinds of fault by weight; actions: the action log;
    watch(seconds): waits that long while it watches the program; readings_path: the program's
    readings log."""

    def __init__(self, rng, control, operator, kinds, actions, watch, readings_path, board_runs_the_socket):
        self._rng = rng
        self._control = control
        self._operator = operator
        self._actions = actions
        self._watch = watch
        self._readings_path = readings_path
        # The virtual board's socket runs in the program and answers once the link is through.
        self._board_runs_the_socket = board_runs_the_socket
        self.kinds = kinds
        self.injected = {kind: 0 for kind in kinds}
        self.replugs = 0
        self.notes = []  # what did not go as the protocol says, without being a divergence

    def inject_one(self):
        """Injects a fault of a random kind; returns how it was described."""
        kind = self._rng.choices(list(self.kinds), weights=list(self.kinds.values()))[0]
        self.injected[kind] += 1
        return getattr(self, "_" + kind.replace("-", "_"))()

    def _replug(self):
        ms = int(10 * 300 ** self._rng.random())  # 10 ms to 3 s, as many short ones as long
        self._replug_for(ms)
        if ms > 300:
            self._operate_meanwhile()
        self._wait_until_plugged(True, ms / 1000 + GRACE)
        return f"replug {ms} ms"

    def _unplug(self):
        self._send("unplug")
        self._operate_meanwhile()
        self._pause(self._rng.uniform(0.1, 2.0))
        self._plug()
        return "unplug, plug"

    def _midframe(self):
        count = self._rng.randint(1, 64)
        self._cut_write(count)
        return f"midframe {count} bytes"

    def _replug_storm(self):
        count = self._rng.randint(*STORM_REPLUGS)
        for _ in range(count):
            self._short_replug()
            self._pause(self._rng.uniform(*AFTER_PLUG_IN_S))
        return f"storm of {count} replugs"

    def _replay_cut(self):
        self._short_replug()
        self._pause(self._rng.uniform(*AFTER_PLUG_IN_S))
        count = self._rng.randint(1, 256)
        self._cut_write(count)
        return f"replug, midframe {count} bytes while the board is opened again"

    def _load_replug(self):
        name = self._operator.a_stored_file()
        if self._board_runs_the_socket:
            # A control command waits for the link: the cut is set first and lands in the load.
            count = self._rng.randint(1, 4096)
            self._send(f"midframe {count}")
            self._operator.restore_settings(name)
            self._plug_once_cut(f"midframe {count} in a load")
            return f"midframe {count} bytes in MMEM:LOAD"
        ms = self._rng.randint(*SHORT_REPLUG_MS)
        self._operator.restore_settings(name, lambda: self._replug_for(ms))
        self._wait_until_plugged(True, ms / 1000 + GRACE)
        return f"replug {ms} ms in MMEM:LOAD"

    def _readback_replug(self):
        self._until_a_readback_ended()
        self._pause(self._rng.uniform(*NEXT_READBACK_S))
        return f"replug {self._short_replug()} ms in a read-back"

    def _burst(self):
        ms = self._rng.randint(50, 2000)
        self._send(f"burst {ms}")
        self._operate_meanwhile()
        self._plug_once_removed(ms, f"burst {ms}")
        return f"burst {ms} ms"

    def _hang(self):
        ms = self._rng.randint(200, 3000)
        self._send(f"hang {ms}")
        self._operate_meanwhile()
        self._pause(ms / 1000)
        return f"hang {ms} ms"

    def _hang_unplug(self):
        ms = self._rng.randint(200, 3000)
        self._send(f"hang {ms} unplug")
        self._operate_meanwhile()
        self._plug_once_removed(ms, f"hang {ms} unplug")
        return f"hang {ms} ms, unplug"

    def _replay_burst(self):
        self._short_replug()
        self._pause(self._rng.uniform(*AFTER_PLUG_IN_S))
        ms = self._rng.randint(50, 500)
        self._send(f"burst {ms}")
        self._plug_once_removed(ms, f"burst {ms} after a replug")
        return f"replug, burst {ms} ms while the board is opened again"

    def _open_hang(self):
        self._short_replug()
        ms = self._rng.randint(200, 2000)
        then_unplug = self._rng.random() < 0.5
        self._send(f"hang {ms} unplug" if then_unplug else f"hang {ms}")
        self._operate_meanwhile()
        if then_unplug:
            self._plug_once_removed(ms, f"hang {ms} unplug at the opening")
        else:
            self._pause(ms / 1000)
        return f"replug, hang {ms} ms{', unplug' if then_unplug else ''} as the chip is opened"

    def _short_replug(self):
        """A replug of 10 to 300 ms, waited out; its time out."""
        ms = self._rng.randint(*SHORT_REPLUG_MS)
        self._replug_for(ms)
        self._wait_until_plugged(True, ms / 1000 + GRACE)
        return ms

    def _cut_write(self, count):
        self._send(f"midframe {count}")
        self._plug_once_cut(f"midframe {count}")

    def _plug_once_cut(self, what):
        if not self._wait_until_plugged(False, GRACE):
            self.notes.append(f"{what}: no write cut within {GRACE} s")
            self._send("unplug")
        self._operate_meanwhile()
        self._pause(self._rng.uniform(0.05, 1.0))
        self._plug()

    def _plug_once_removed(self, ms, what):
        if not self._wait_until_plugged(False, ms / 1000 + GRACE):
            self.notes.append(f"{what}: the chip was still listed {GRACE} s after its time")
            self._send("unplug")
        self._plug()

    def _operate_meanwhile(self):
        for _ in range(self._rng.randint(0, 2)):
            self._operator.change(safe_only=True)

    def _replug_for(self, ms):
        self._send(f"replug {ms}")
        self.replugs += 1

    def _plug(self):
        self._send("plug")
        self.replugs += 1

    def _send(self, command):
        self._actions.record(f"control {command}")
        self._control.command(command)

    def _pause(self, seconds):
        self._actions.record(f"wait {seconds:.3f} s")
        self._watch(seconds)

    def _until_a_readback_ended(self):
        """Until the readings log gains a row, at most READBACK_ROW_TIMEOUT s."""
        size = self._log_size()
        deadline = time.monotonic() + READBACK_ROW_TIMEOUT
        while self._log_size() == size and time.monotonic() < deadline:
            time.sleep(0.005)

    def _log_size(self):
        try:
            return os.path.getsize(self._readings_path)
        except OSError:
            return 0

    def _wait_until_plugged(self, plugged, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                if self._control.state().plugged == plugged:
                    return True
            except NoAnswer:
                pass
            time.sleep(0.02)
        return False
