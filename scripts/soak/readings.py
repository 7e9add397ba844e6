"""The readings checked for readings the board never gave, in the readings
log and as the program shows them: a row that names the board must hold the
readings its ADC inputs give, and a row without a board must hold no
readings at all; a reading query answered while the program shows the link
down must answer that there is no reading, and one answered while it is up
either that or the board's own reading. A read-back from a link that has
failed would otherwise record or show the all-ones result of a dead line
(78.67 degC, -4.096)."""

import csv

# The read-back's conversions: T = 12.5 V + 27.475 degC on channel 3; the
# duty-cycle monitors on channels 1 and 2, shown negated. One ADC step is 1 mV.
TEMPERATURE_TOLERANCE = 0.05
VOLTS_TOLERANCE = 0.003
TOLERANCES = (TEMPERATURE_TOLERANCE, VOLTS_TOLERANCE, VOLTS_TOLERANCE)
# The connection and the three readings, answered at one instant.
SHOWN_QUERY = "SYST:CONN?;:MEAS:TEMP?;:MEAS:DCYC1?;:MEAS:DCYC2?"
NO_READING = "9.91E+37"


def expected_readings(adc_inputs):
    return (12.5 * adc_inputs.get(3, 0.0) + 27.475, -adc_inputs.get(1, 0.0), -adc_inputs.get(2, 0.0))


class ReadingsCheck:
    def __init__(self, adc_inputs):
        self.expected = expected_readings(adc_inputs)
        self.with_board = 0
        self.without_board = 0
        self.false_rows = []

    def scan(self, path):
        try:
            with open(path, newline="") as log:
                rows = list(csv.reader(log))
        except OSError:
            rows = []
        for row in rows[1:]:
            self._check(row)

    def _check(self, row):
        # Time, the three readings, Board, Serial, Limit, Note; a note's row holds only its note.
        if len(row) != 8:
            self.false_rows.append(row)
            return
        if row[7]:
            return
        readings, board, serial = row[1:4], row[4], row[5]
        if not board or not serial:
            if board or serial:
                self.false_rows.append(row)
                return
            self.without_board += 1
            if any(readings):
                self.false_rows.append(row)
            return
        self.with_board += 1
        if not self._plausible(readings):
            self.false_rows.append(row)

    def _plausible(self, readings):
        return plausible(readings, self.expected)


def plausible(readings, expected):
    try:
        values = [float(text) for text in readings]
    except ValueError:
        return False
    return all(abs(value - wanted) <= tolerance for value, wanted, tolerance in zip(values, expected, TOLERANCES))


class ShownReadings:
    """The answers to SHOWN_QUERY: whether the link is up, and the readings the program shows."""

    def __init__(self, adc_inputs):
        self.expected = expected_readings(adc_inputs)
        self.looks = 0
        self.false_answers = []

    def look(self, answer):
        """Checks one answer; whether it says the link is up."""
        self.looks += 1
        fields = answer.split(";")
        connected = fields[0] == "1"
        readings = fields[1:]
        if len(readings) != 3 or not self._true(connected, readings):
            self.false_answers.append(answer)
        return connected

    def _true(self, connected, readings):
        if all(reading == NO_READING for reading in readings):
            return True
        return connected and NO_READING not in readings and plausible(readings, self.expected)
