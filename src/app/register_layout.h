// The chip's 32-bit control register on the panels: the switches of each bit
// (its facts are board::kRegisterBits), and the pre-emphasis cells and
// pre-buffers in the order the taps use them.
#pragma once

#include <array>
#include <optional>

#include "platform/board/register_bits.h"
#include "ui/main_uir.h"

namespace reglayout
{

constexpr int kNoSwitch = 0;

// The panel controls of one register bit: the register panel's switch whose
// commit writes it, and the main-panel switch set to match when that switch
// changes (its twin). The twin itself writes the bit the bit's row names
// (board::RegisterBit::twinBit), which differs for the crossed delay
// polarities.
struct BitSwitches {
    int bit;
    int registerSwitch;
    int mainTwin; // kNoSwitch: the main panel shows no twin
};
constexpr std::array<BitSwitches, board::kRegisterBitCount> kBitSwitches{{
    {0, PANEL3WIRE_PREBUF_D, kNoSwitch},
    {1, PANEL3WIRE_PREBUF_C, kNoSwitch},
    {2, PANEL3WIRE_PREBUF_B, kNoSwitch},
    {3, PANEL3WIRE_PREBUF_A, kNoSwitch},
    {4, PANEL3WIRE_CH11_AN, PANELMAIN_CH11_AN},
    {5, PANEL3WIRE_CH10_AN, PANELMAIN_CH10_AN},
    {6, PANEL3WIRE_CH9_AN, PANELMAIN_CH9_AN},
    {7, PANEL3WIRE_CH8_AN, PANELMAIN_CH8_AN},
    {8, PANEL3WIRE_CH7_DIG, kNoSwitch},
    {9, PANEL3WIRE_CH6_DIG, kNoSwitch},
    {10, PANEL3WIRE_CH5_DIG, kNoSwitch},
    {11, PANEL3WIRE_CH4_DIG, kNoSwitch},
    {12, PANEL3WIRE_CH3_DIG, kNoSwitch},
    {13, PANEL3WIRE_CH2_DIG, kNoSwitch},
    {14, PANEL3WIRE_CH1_DIG, kNoSwitch},
    {15, PANEL3WIRE_NOT_USED, kNoSwitch},
    {16, PANEL3WIRE_CH7, kNoSwitch},
    {17, PANEL3WIRE_CH6, kNoSwitch},
    {18, PANEL3WIRE_CH5, kNoSwitch},
    {19, PANEL3WIRE_CH4, kNoSwitch},
    {20, PANEL3WIRE_CH3, kNoSwitch},
    {21, PANEL3WIRE_CH2, kNoSwitch},
    {22, PANEL3WIRE_CH1, kNoSwitch},
    {23, PANEL3WIRE_NOT_USED_2, kNoSwitch},
    {24, PANEL3WIRE_OUT_CLK_SEL, kNoSwitch},
    {25, PANEL3WIRE_DLYADJ_POLARITY, PANELMAIN_DLYADJ_POLARITY},
    {26, PANEL3WIRE_RING_TAPTHRESH, PANELMAIN_SKEW_P_O},
    {27, PANEL3WIRE_RING_INV4, PANELMAIN_RING_INV4},
    {28, PANEL3WIRE_RING_INV3, PANELMAIN_RING_INV3},
    {29, PANEL3WIRE_RING_INV2, PANELMAIN_RING_INV2},
    {30, PANEL3WIRE_RING_INV1, PANELMAIN_RING_INV1},
    {31, PANEL3WIRE_CH1_DIG_4, kNoSwitch},
}};

// Each bit once, bit 0 first, with a twin exactly where the bit's row names
// the bit its twin writes.
constexpr bool switchesMatchTheBits()
{
    for (int bit = 0; bit < board::kRegisterBitCount; ++bit) {
        const BitSwitches &row = kBitSwitches[bit];
        if (row.bit != bit ||
            (row.mainTwin != kNoSwitch) != (board::kRegisterBits[bit].twinBit != board::kNoTwin))
            return false;
    }
    return true;
}
static_assert(switchesMatchTheBits(), "one row per bit, bit 0 first, twins as the bits name them");

// No switch stands for two bits.
constexpr bool eachSwitchOnce()
{
    for (const BitSwitches &row : kBitSwitches)
        for (const BitSwitches &other : kBitSwitches)
            if (&row != &other && (row.registerSwitch == other.registerSwitch ||
                                   (row.mainTwin != kNoSwitch && row.mainTwin == other.mainTwin)))
                return false;
    return true;
}
static_assert(eachSwitchOnce());

// The row of the bit a register-panel switch writes.
constexpr const BitSwitches *bitOfRegisterSwitch(int control)
{
    for (const BitSwitches &row : kBitSwitches)
        if (row.registerSwitch == control)
            return &row;
    return nullptr;
}

// The row whose register-panel switch has this main-panel switch as its twin.
constexpr const BitSwitches *rowOfMainTwin(int mainControl)
{
    for (const BitSwitches &row : kBitSwitches)
        if (row.mainTwin != kNoSwitch && row.mainTwin == mainControl)
            return &row;
    return nullptr;
}

// The bit a main-panel switch writes; nullopt for a control that writes none.
constexpr std::optional<int> bitOfMainSwitch(int control)
{
    if (const BitSwitches *row = rowOfMainTwin(control))
        return board::kRegisterBits[row->bit].twinBit;
    return std::nullopt;
}

// The register-panel switch of a bit.
constexpr int switchOf(int bit)
{
    return kBitSwitches[bit].registerSwitch;
}

constexpr int kDigitalCells = 7;

// One digital 1/8 cell of the pre-emphasis taps (cell 1 first).
struct DigitalCell {
    int routingBit; // 1: the cell serves Tap 2 (the main tap)
    int digitalBit; // 1: the cell is switched on
};
constexpr std::array<DigitalCell, kDigitalCells> kCells{{
    {22, 14},
    {21, 13},
    {20, 12},
    {19, 11},
    {18, 10},
    {17, 9},
    {16, 8},
}};

// Pre-buffer bit of each tap (Tap 1 first).
constexpr std::array<int, 4> kPreBufferBits{3, 2, 1, 0};

constexpr int kOutputClockBit = 24;

// The taps write the cells' bits and the automatic pre-buffers theirs.
constexpr bool cellsAndPreBuffersAgreeWithTheBits()
{
    for (const DigitalCell &cell : kCells)
        if (!(board::kRegisterBits[cell.routingBit].writers & board::kTaps) ||
            !(board::kRegisterBits[cell.digitalBit].writers & board::kTaps))
            return false;
    for (const int bit : kPreBufferBits)
        if (!(board::kRegisterBits[bit].writers & board::kAutoPreBuffer))
            return false;
    return kBitSwitches[kOutputClockBit].registerSwitch == PANEL3WIRE_OUT_CLK_SEL;
}
static_assert(cellsAndPreBuffersAgreeWithTheBits());

constexpr unsigned withBit(unsigned image, int bit, bool on)
{
    return (image & ~(1u << bit)) | (static_cast<unsigned>(on) << bit);
}

constexpr bool bitOf(unsigned image, int bit)
{
    return ((image >> bit) & 1u) != 0;
}

} // namespace reglayout
