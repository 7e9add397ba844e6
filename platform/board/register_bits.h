// The chip's 32-bit control register, one row per bit (bit 0 first): the
// caption the register panel gives the bit, its name and meaning, the bit the
// main panel's twin of its switch writes, who else writes it, and whether its
// switch writes nothing. Pure data: the panel-control ids that go with each
// bit are mapped by bit where the panels are known.
#pragma once

#include <array>

namespace board
{

// Writers of a bit beside the two panels' switches.
enum Writers : unsigned {
    kNoOtherWriter = 0,
    kTaps = 1u << 0,               // the tap structure of the pre-emphasis sliders
    kAutoPreBuffer = 1u << 1,      // the pre-buffer bits while the mode is AUTO
    kRestore = 1u << 2,            // the settings restore, directly
    kRestoreThroughLoad = 1u << 3, // the settings restore, by a load: the clock it selects, its last load
};

constexpr int kNoTwin = -1;

struct RegisterBit {
    int bit;
    const char *caption; // on the register panel, beside the bit's place
    const char *name;    // short, as the board shows its bits
    const char *meaning; // what the bit does, in a sentence's words
    const char *detail;  // what its value selects; "" where the name says it
    const char *states;  // the switch positions and the bit each gives
    int twinBit;         // the bit the main panel's twin writes; kNoTwin when none
    unsigned writers;    // Writers
    bool writesNothing;  // the bit's switch, if any, writes nothing: always 0
};

constexpr const char *kOffOn = "OFF 0, ON 1";
constexpr const char *kPolarity = "Opposite Delay 0, Parallel Delay 1";

constexpr int kRegisterBitCount = 32;

constexpr std::array<RegisterBit, kRegisterBitCount> kRegisterBits{{
    {0, "Prebuf_D_bit0", "Pre-buffer D", "Tap 4 pre-buffer", "", kOffOn, kNoTwin, kAutoPreBuffer, false},
    {1, "Prebuf_C_bit1", "Pre-buffer C", "Tap 3 pre-buffer", "", kOffOn, kNoTwin, kAutoPreBuffer, false},
    {2, "Prebuf_B_bit2", "Pre-buffer B", "Tap 2 pre-buffer", "", kOffOn, kNoTwin, kAutoPreBuffer, false},
    {3, "Prebuf_A_bit3", "Pre-buffer A", "Tap 1 pre-buffer", "", kOffOn, kNoTwin, kAutoPreBuffer, false},
    {4, "Ch11_An_bit4", "Analogue cell 11", "analogue 1/8 cell 11", "", kOffOn, 4, kRestoreThroughLoad,
     false},
    {5, "Ch10_An_bit5", "Analogue cell 10", "analogue 1/8 cell 10", "", kOffOn, 5, kRestore, false},
    {6, "Ch9_An_bit6", "Analogue cell 9", "analogue 1/8 cell 9", "", kOffOn, 6, kRestore, false},
    {7, "Ch8_An_bit7", "Analogue cell 8", "analogue 1/8 cell 8", "", kOffOn, 7, kRestore, false},
    {8, "Ch7_Dig_bit8", "Digital cell 7", "digital 1/8 cell 7 on", "", kOffOn, kNoTwin, kTaps, false},
    {9, "Ch6_Dig_bit9", "Digital cell 6", "digital 1/8 cell 6 on", "", kOffOn, kNoTwin, kTaps, false},
    {10, "Ch5_Dig_bit10", "Digital cell 5", "digital 1/8 cell 5 on", "", kOffOn, kNoTwin, kTaps, false},
    {11, "Ch4_Dig_bit11", "Digital cell 4", "digital 1/8 cell 4 on", "", kOffOn, kNoTwin, kTaps, false},
    {12, "Ch3_Dig_bit12", "Digital cell 3", "digital 1/8 cell 3 on", "", kOffOn, kNoTwin, kTaps, false},
    {13, "Ch2_Dig_bit13", "Digital cell 2", "digital 1/8 cell 2 on", "", kOffOn, kNoTwin, kTaps, false},
    {14, "Ch1_Dig_bit14", "Digital cell 1", "digital 1/8 cell 1 on", "", kOffOn, kNoTwin, kTaps, false},
    {15, "NOT USED bit15", "Not used", "not used (loaded as 0)", "", kOffOn, kNoTwin, kNoOtherWriter, true},
    {16, "Ch7_bit16", "Routing of cell 7", "digital 1/8 cell 7 serves Tap 2",
     "1: cell 7 serves Tap 2 (the main tap); 0: its own tap", kOffOn, kNoTwin, kTaps, false},
    {17, "Ch6_bit17", "Routing of cell 6", "digital 1/8 cell 6 serves Tap 2",
     "1: cell 6 serves Tap 2 (the main tap); 0: its own tap", kOffOn, kNoTwin, kTaps, false},
    {18, "Ch5_bit18", "Routing of cell 5", "digital 1/8 cell 5 serves Tap 2",
     "1: cell 5 serves Tap 2 (the main tap); 0: its own tap", kOffOn, kNoTwin, kTaps, false},
    {19, "Ch4_bit19", "Routing of cell 4", "digital 1/8 cell 4 serves Tap 2",
     "1: cell 4 serves Tap 2 (the main tap); 0: its own tap", kOffOn, kNoTwin, kTaps, false},
    {20, "Ch3_bit20", "Routing of cell 3", "digital 1/8 cell 3 serves Tap 2",
     "1: cell 3 serves Tap 2 (the main tap); 0: its own tap", kOffOn, kNoTwin, kTaps, false},
    {21, "Ch2_bit21", "Routing of cell 2", "digital 1/8 cell 2 serves Tap 2",
     "1: cell 2 serves Tap 2 (the main tap); 0: its own tap", kOffOn, kNoTwin, kTaps, false},
    {22, "Ch1_bit22", "Routing of cell 1", "digital 1/8 cell 1 serves Tap 2",
     "1: cell 1 serves Tap 2 (the main tap); 0: its own tap", kOffOn, kNoTwin, kTaps, false},
    {23, "NOT USED bit23", "Not used", "not used (loaded as 0)", "", kOffOn, kNoTwin, kNoOtherWriter, true},
    {24, "Out Clock Select bit24", "Output clock", "output clock; a click selects the other clock",
     "1: clock 1; 0: clock 0", "clock 0: 0, clock 1: 1", kNoTwin, kRestoreThroughLoad, false},
    // The delay polarities cross: each main-panel polarity switch writes the
    // bit beside the one its register-panel twin writes.
    {25, "Phase Polarity bit25", "Phase polarity", "phase polarity, one of the two delay polarities", "",
     kPolarity, 26, kRestore, false},
    {26, "Skew Polarity bit26", "Skew polarity", "skew polarity, the other delay polarity", "", kPolarity, 25,
     kRestore, false},
    {27, "Tap4 Inversion bit27", "Tap 4 inversion", "Tap 4 inversion", "", kOffOn, 27, kRestore, false},
    {28, "Tap3 Inversion bit28", "Tap 3 inversion", "Tap 3 inversion", "", kOffOn, 28, kRestore, false},
    {29, "Tap2 Inversion bit29", "Tap 2 inversion", "Tap 2 inversion", "", kOffOn, 29, kRestore, false},
    {30, "Tap1 Inversion bit30", "Tap 1 inversion", "Tap 1 inversion", "", kOffOn, 30, kRestore, false},
    {31, "NOT USED bi31", "Not used", "not used (loaded as 0)", "", kOffOn, kNoTwin, kNoOtherWriter, true},
}};

constexpr bool eachBitOnceInOrder()
{
    for (int bit = 0; bit < kRegisterBitCount; ++bit)
        if (kRegisterBits[bit].bit != bit)
            return false;
    return true;
}
static_assert(eachBitOnceInOrder(), "one row per bit, bit 0 first");

// A twin writes the bit of its own row or the bit beside it of the other
// twin pair, and every twin bit is written by exactly one twin.
constexpr bool eachTwinBitWrittenOnce()
{
    for (const RegisterBit &row : kRegisterBits) {
        if (row.twinBit == kNoTwin)
            continue;
        int writers = 0;
        for (const RegisterBit &other : kRegisterBits)
            writers += other.twinBit == row.bit ? 1 : 0;
        if (writers != 1 || kRegisterBits[row.twinBit].twinBit == kNoTwin)
            return false;
    }
    return true;
}
static_assert(eachTwinBitWrittenOnce());

// The bits nothing writes, loaded as 0.
constexpr unsigned unusedBits()
{
    unsigned bits = 0;
    for (const RegisterBit &row : kRegisterBits)
        if (row.writesNothing)
            bits |= 1u << row.bit;
    return bits;
}
constexpr unsigned kUnusedBits = unusedBits();
static_assert(kUnusedBits == ((1u << 15) | (1u << 23) | (1u << 31)));

} // namespace board
