// The control register's fields: runs of neighbouring bits that belong
// together (the four pre-buffers, the seven digital cells, ...), each bit's
// facts being those of board::kRegisterBits. A field's value is its bits
// read as a number, its lowest bit weighing 1.
#pragma once

#include <array>

#include "platform/board/register_bits.h"

namespace workbench
{

struct RegisterField {
    const char *name;
    int lowestBit;
    int width;
};

constexpr std::array<RegisterField, 11> kRegisterFields{{
    {"Pre-buffers D, C, B, A", 0, 4},
    {"Analogue cells 11, 10, 9, 8", 4, 4},
    {"Digital cells 7 to 1", 8, 7},
    {"Not used", 15, 1},
    {"Routing of cells 7 to 1", 16, 7},
    {"Not used", 23, 1},
    {"Output clock", 24, 1},
    {"Phase polarity", 25, 1},
    {"Skew polarity", 26, 1},
    {"Tap inversions 4, 3, 2, 1", 27, 4},
    {"Not used", 31, 1},
}};

constexpr unsigned fieldMask(const RegisterField &field)
{
    return static_cast<unsigned>(((1ull << field.width) - 1) << field.lowestBit);
}

constexpr unsigned fieldValue(const RegisterField &field, unsigned word)
{
    return (word & fieldMask(field)) >> field.lowestBit;
}

constexpr unsigned withFieldValue(const RegisterField &field, unsigned word, unsigned value)
{
    return (word & ~fieldMask(field)) | ((value << field.lowestBit) & fieldMask(field));
}

// The writers that derive a bit from the taps: the next tap move rewrites it.
constexpr unsigned kDerivingWriters = board::kTaps | board::kAutoPreBuffer;

// The fields cover the word in order, each bit once, and the bits of a field
// are derived alike and are all written or all unused.
constexpr bool fieldsTileTheRegister()
{
    int next = 0;
    for (const RegisterField &field : kRegisterFields) {
        if (field.lowestBit != next || field.width < 1)
            return false;
        const board::RegisterBit &first = board::kRegisterBits[field.lowestBit];
        for (int bit = field.lowestBit; bit < field.lowestBit + field.width; ++bit)
            if ((board::kRegisterBits[bit].writers & kDerivingWriters) !=
                    (first.writers & kDerivingWriters) ||
                board::kRegisterBits[bit].writesNothing != first.writesNothing)
                return false;
        next += field.width;
    }
    return next == board::kRegisterBitCount;
}
static_assert(fieldsTileTheRegister());

} // namespace workbench
