// What each bit of the chip's 32-bit control register means, bit 0 first.
#pragma once

#include <array>

namespace board_window
{

struct RegisterBit {
    const char *name;
    const char *detail; // what the bit's value selects, where the layout says; "" otherwise
};

constexpr int kRegisterBits = 32;

constexpr std::array<RegisterBit, kRegisterBits> kRegisterLayout = {{
    {"Pre-buffer D", ""},
    {"Pre-buffer C", ""},
    {"Pre-buffer B", ""},
    {"Pre-buffer A", ""},
    {"Analogue cell 11", ""},
    {"Analogue cell 10", ""},
    {"Analogue cell 9", ""},
    {"Analogue cell 8", ""},
    {"Digital cell 7", ""},
    {"Digital cell 6", ""},
    {"Digital cell 5", ""},
    {"Digital cell 4", ""},
    {"Digital cell 3", ""},
    {"Digital cell 2", ""},
    {"Digital cell 1", ""},
    {"Not used", ""},
    {"Routing of cell 7", "1: cell 7 serves Tap 2 (the main tap); 0: its own tap"},
    {"Routing of cell 6", "1: cell 6 serves Tap 2 (the main tap); 0: its own tap"},
    {"Routing of cell 5", "1: cell 5 serves Tap 2 (the main tap); 0: its own tap"},
    {"Routing of cell 4", "1: cell 4 serves Tap 2 (the main tap); 0: its own tap"},
    {"Routing of cell 3", "1: cell 3 serves Tap 2 (the main tap); 0: its own tap"},
    {"Routing of cell 2", "1: cell 2 serves Tap 2 (the main tap); 0: its own tap"},
    {"Routing of cell 1", "1: cell 1 serves Tap 2 (the main tap); 0: its own tap"},
    {"Not used", ""},
    {"Output clock", "1: clock 1; 0: clock 0"},
    {"Phase polarity", ""},
    {"Skew polarity", ""},
    {"Tap 4 inversion", ""},
    {"Tap 3 inversion", ""},
    {"Tap 2 inversion", ""},
    {"Tap 1 inversion", ""},
    {"Not used", ""},
}};

} // namespace board_window
