// The text of the readings log and of the plot's exported data: one row per
// read-back tick, comma-separated.
#pragma once

#include <string>

#include "monitors/sample.h"

namespace monitors
{

// "2026-03-01T14:05:09.042+01:00": ISO 8601, local time with milliseconds and
// the offset from UTC in force then.
std::string isoLocalTime(Clock::time_point time);

// The readings log: time, die temperature, the two duty cycles, the board's
// description and its serial number, the limits a reading crossed and an
// operator's note (a row of its own).
std::string logHeader();
// Values as the main panel shows them (temperature with 2 decimals, duty
// cycles with 3); the reading fields and the board stay empty without a board;
// limitCrossed is empty while every reading is within its limits.
std::string logRow(const Sample &sample, const std::string &boardDescription, const std::string &boardSerial,
                   const std::string &limitCrossed);
// A note's row: its time and text, every other field empty.
std::string logNoteRow(Clock::time_point time, const std::string &note);

// The plot's data: the readings and the notes, without the board and the limits.
std::string plotDataHeader();
std::string plotDataRow(const Sample &sample);
std::string plotNoteRow(Clock::time_point time, const std::string &note);

// A field as CSV needs it: quoted when it holds a comma, a quote or a line break.
std::string csvField(const std::string &text);

} // namespace monitors
