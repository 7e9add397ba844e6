"""The operator's side of the soak: changes made over SCPI, as a person makes
them at the panel, each followed by a look at the error queue.

Safe changes are those whose effect on the board is the same whether the
program loads them at once or replays the panel later; they are the ones
made while a fault is under way. The others (the taps, which may lower
Tap 2 without reloading its channel, and the second slider of a mirrored
pair, whose own code the replay does not repeat) are made only between
faults, before the settings are stored and restored."""

# (command, lowest, highest). Tap 2's top follows the other taps: a value
# above it is refused with -222 and changes nothing.
SAFE_SLIDERS = (
    ("ANAL:AMPL", -2.2, 0.0),
    ("DATA:CROS", -4.0, 4.0),
    ("DATA:PEAK", -1.5, 0.0),
    ("DATA:VTH", -2.0, 0.0),
    ("CLOC:MULT", -2.2, 0.0),
    ("CLOC:PEAK", -1.5, -0.3),
    ("CLOC:AMPL", -1.9, -0.4),
    ("DEL:CLOC", -2.0, 0.0),
    ("SKEW:DATA", -2.0, 0.0),
)
OTHER_SLIDERS = (
    ("TAP1", 0.0, 0.375),
    ("TAP2", 0.0, 0.875),
    ("TAP3", 0.0, 0.5),
    ("TAP4", 0.0, 0.375),
    ("DEL:DATA", -2.0, 0.0),
    ("SKEW:CLOC", -2.0, 0.0),
)
SWITCHES = (
    *(f"TAP{n}:INV" for n in range(1, 5)),
    *(f"ANAL:CELL{n}" for n in range(8, 12)),
    "DEL:POL",
    "SKEW:POL",
    "REG:PREB",
    "CLOC:SEL",
    # Bits 15 and 23 are indicators.
    *(f"REG:BIT{n}" for n in range(32) if n not in (15, 23)),
)
REFUSED_ABOVE_ITS_TOP = ("TAP2", "-222")


class Operator:
    def __init__(self, rng, scpi, actions):
        self._rng = rng
        self._scpi = scpi
        self._actions = actions
        self._stored = []
        self.changes = 0
        self.refusals = []  # (command, error) the program should not have refused

    def change(self, safe_only):
        """One random change; a settings file stored earlier is restored now and then."""
        roll = self._rng.random()
        if roll < 0.06:
            self.store_settings()
        elif roll < 0.12 and self._stored:
            self.restore_settings(self._rng.choice(self._stored))
        elif roll < 0.45:
            self._flip(self._rng.choice(SWITCHES))
        else:
            sliders = SAFE_SLIDERS if safe_only else SAFE_SLIDERS + OTHER_SLIDERS
            self._move(*self._rng.choice(sliders))

    def store_settings(self):
        name = f"stored-{len(self._stored) + 1}.cfg"
        self._do(f'MMEM:STOR "{name}"')
        self._stored.append(name)
        return name

    def restore_settings(self, name, meanwhile=None):
        """Restores a stored file; meanwhile, when given, runs once the load is sent, before it is
        known to have ended."""
        self._do(f'MMEM:LOAD "{name}"', meanwhile)

    def a_stored_file(self):
        return self._rng.choice(self._stored) if self._stored else self.store_settings()

    def _flip(self, switch):
        self._do(f"{switch} {self._rng.randint(0, 1)}")

    def _move(self, slider, lowest, highest):
        self._do(f"{slider} {round(self._rng.uniform(lowest, highest), 5)}")

    def _do(self, command, meanwhile=None):
        self._actions.record(f"scpi {command}")
        self._scpi.send(command)
        if meanwhile:
            meanwhile()
        error = self._scpi.ask("SYST:ERR?")
        self.changes += 1
        code = error.split(",", 1)[0]
        if code != "0" and (command.split()[0], code) != REFUSED_ABOVE_ITS_TOP:
            self.refusals.append((command, error))
