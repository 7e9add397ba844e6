"""The faults the soak puts the link through, over the board's control
socket. Each leaves the board plugged in again when it returns; while the
board is out (or the chip silent) the operator goes on making safe changes,
which the program must keep and replay."""

import time

from links import NoAnswer

VIRTUAL_KINDS = ("replug", "unplug", "midframe")
EMULATED_KINDS = VIRTUAL_KINDS + ("burst", "hang", "hang-unplug")
# How long past its own time a fault may take to show on the board.
GRACE = 5.0


class Faults:
    def __init__(self, rng, control, operator, kinds):
        self._rng = rng
        self._control = control
        self._operator = operator
        self.kinds = kinds
        self.injected = {kind: 0 for kind in kinds}
        self.notes = []  # what did not go as the protocol says, without being a divergence

    def inject_one(self):
        """Injects a fault of a random kind; returns how it was described."""
        kind = self._rng.choice(self.kinds)
        self.injected[kind] += 1
        return getattr(self, "_" + kind.replace("-", "_"))()

    def _replug(self):
        ms = int(10 * 300 ** self._rng.random())  # 10 ms to 3 s, as many short ones as long
        self._control.command(f"replug {ms}")
        if ms > 300:
            self._operate_meanwhile()
        self._wait_until_plugged(True, ms / 1000 + GRACE)
        return f"replug {ms} ms"

    def _unplug(self):
        self._control.command("unplug")
        self._operate_meanwhile()
        time.sleep(self._rng.uniform(0.1, 2.0))
        self._control.command("plug")
        return "unplug, plug"

    def _midframe(self):
        count = self._rng.randint(1, 64)
        self._control.command(f"midframe {count}")
        if not self._wait_until_plugged(False, GRACE):
            self.notes.append(f"midframe {count}: no write cut within {GRACE} s")
            self._control.command("unplug")
        self._operate_meanwhile()
        time.sleep(self._rng.uniform(0.05, 1.0))
        self._control.command("plug")
        return f"midframe {count} bytes"

    def _burst(self):
        ms = self._rng.randint(50, 2000)
        self._control.command(f"burst {ms}")
        self._operate_meanwhile()
        self._plug_once_removed(ms, f"burst {ms}")
        return f"burst {ms} ms"

    def _hang(self):
        ms = self._rng.randint(200, 3000)
        self._control.command(f"hang {ms}")
        self._operate_meanwhile()
        time.sleep(ms / 1000)
        return f"hang {ms} ms"

    def _hang_unplug(self):
        ms = self._rng.randint(200, 3000)
        self._control.command(f"hang {ms} unplug")
        self._operate_meanwhile()
        self._plug_once_removed(ms, f"hang {ms} unplug")
        return f"hang {ms} ms, unplug"

    def _plug_once_removed(self, ms, what):
        if not self._wait_until_plugged(False, ms / 1000 + GRACE):
            self.notes.append(f"{what}: the chip was still listed {GRACE} s after its time")
            self._control.command("unplug")
        self._control.command("plug")

    def _operate_meanwhile(self):
        for _ in range(self._rng.randint(0, 2)):
            self._operator.change(safe_only=True)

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
