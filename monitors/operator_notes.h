// Writing a note, for the Note window and the remote commands.
#pragma once

#include <string>

#include "monitors/notes.h"

namespace monitors
{

// Stamps the note with the monitors' clock, writes it into the readings log
// (when one runs) and marks it on the plot. Gives the refusal, or empty once
// the note is written.
std::string writeNote(const std::string &text);
const NoteList &notes();

} // namespace monitors
