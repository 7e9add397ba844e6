"""The DAC codes a VORX_4270 board holds once the program has brought it to
its main panel (start-up, a restore, a reconnection): every DAC-driving
slider's value as the panel shows it, through that slider's code formula.

The formulas are the board's: a slider value v in the slider's own unit
becomes a 12-bit code, truncated towards zero and held within 0..4095. The
panel's values come back over SCPI in the shortest form that reads back
exactly, so the arithmetic here lands on the same doubles as the program's.
"""

K = 4095.0 / 2.2
EIGHTH = 0.125
FULL_SCALE = 4095

# The digital cells (1/8 each) each tap can switch on, Tap 1 first; a tap's
# full eighths are coded digitally while they fit, and the DAC carries what
# is left.
DIGITAL_CELLS = (2, 7, 3, 2)


def dac_code(raw):
    if raw != raw or raw <= 0.0:  # NaN or below zero
        return 0
    if raw >= FULL_SCALE:
        return FULL_SCALE
    return int(raw)


def eye_cross(v):
    return 4095.0 - 511.875 * (v + 4.0)


def peak(v):
    return 4095.0 - 2730.0 * (v + 1.5)


def threshold(v):
    return 4095.0 - 975.0 * (v + 4.2)


def amplitude(v):
    return 4095.0 - K * (v + 2.2)


def delay(v):
    return K * (v + 2.2)


def tap(number):
    def remainder_code(v):
        eighths = int(v / EIGHTH) & 0xFF
        coded = eighths if 1 <= eighths <= DIGITAL_CELLS[number - 1] else 0
        return 4095.0 - 32760.0 * (v - coded / 8.0)

    return remainder_code


# One row per channel, channel 0 first: the query of the slider that drives
# it and the slider's formula, or the code start-up's idle pattern leaves on
# a channel no slider drives. Of a mirrored pair (delay, skew) the program
# replays the slider named here.
CHANNELS = (
    ("SKEW:DATA?", delay),
    ("CLOC:MULT?", amplitude),
    ("DATA:CROS?", eye_cross),
    ("ANAL:AMPL?", amplitude),
    ("CLOC:AMPL?", amplitude),
    ("DEL:CLOC?", delay),
    0,
    0,
    ("DATA:VTH?", threshold),
    ("TAP1?", tap(1)),
    ("TAP2?", tap(2)),
    ("TAP3?", tap(3)),
    ("CLOC:PEAK?", peak),
    ("DATA:PEAK?", peak),
    0,
    FULL_SCALE,
)


def expected_codes(scpi):
    """The sixteen codes the panel asks for, from one line of queries."""
    driven = [row for row in CHANNELS if isinstance(row, tuple)]
    values = iter(float(v) for v in scpi.ask(";:".join(query for query, _ in driven)).split(";"))
    return [dac_code(row[1](next(values))) if isinstance(row, tuple) else row for row in CHANNELS]
