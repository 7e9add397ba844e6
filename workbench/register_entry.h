// A word entered into the control register as an operator flipping the
// register panel's switches would enter it: each bit that differs from the
// image, one switch at a time, through the switch's own commit (CB_AmpReg),
// so that twins, the output clock and the delay display follow as they do for
// a click, and every commit loads the register.
#pragma once

#include <optional>
#include <string>

namespace workbench
{

// The bits the next tap move rewrites: the digital cells and their routing,
// and the pre-buffers while their mode is AUTO.
unsigned derivedBits();

// Whether the word sets a bit that nothing writes (15, 23, 31), which always
// loads as 0.
bool setsUnusedBits(unsigned word);

// What became of an entered word.
struct WordEntry {
    std::optional<std::string> problem; // why the word is not what the register holds; none: it is
    unsigned derivedChanged = 0;        // bits the entry changed that the next tap move rewrites
};

// Flips the switches of the bits in which word differs from AmpRegImage. The
// delay polarity goes first: its commit reapplies the clock delay, whose
// register load rewrites the cells. A word with a bit that nothing writes
// set is refused and nothing changes.
WordEntry enterRegisterWord(unsigned word);

// The image with one field (an index of kRegisterFields) set to value: the
// word that enterRegisterWord takes for a field's entry. None when the
// value does not fit the field.
std::optional<unsigned> wordWithField(int field, unsigned value);

} // namespace workbench
