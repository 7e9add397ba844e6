#include "monitors/notes.h"

#include <algorithm>

namespace monitors
{

std::string noteRefusal(const std::string &text)
{
    if (std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; }))
        return "a note needs some text";
    if (text.size() > kMaxNoteLength)
        return "a note holds at most " + std::to_string(kMaxNoteLength) + " bytes";
    if (text.find_first_of("\r\n") != std::string::npos)
        return "a note is one line";
    return {};
}

void NoteList::add(Note note)
{
    if (notes_.size() == kMaxNotes)
        notes_.pop_front();
    notes_.push_back(std::move(note));
}

} // namespace monitors
