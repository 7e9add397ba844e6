// The operator's notes: a time and a line of text each, written into the
// readings log and marked on the Monitors window's plot and in its export.
// The program keeps the latest kMaxNotes of them.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "monitors/sample.h"

namespace monitors
{

constexpr std::size_t kMaxNotes = 1000;
constexpr std::size_t kMaxNoteLength = 500; // bytes

struct Note {
    Clock::time_point time;
    std::string text;
};

// Why a text cannot be a note ("a note needs some text", ...); empty when it can.
std::string noteRefusal(const std::string &text);

class NoteList
{
  public:
    // The oldest note makes room for the newest once kMaxNotes are kept.
    void add(Note note);
    const std::deque<Note> &all() const { return notes_; }
    void clear() { notes_.clear(); }

  private:
    std::deque<Note> notes_;
};

} // namespace monitors
