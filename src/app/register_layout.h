// Layout of the chip's 32-bit control register as the board-control logic
// composes it: one row per bit with the switches that write it, and the
// pre-emphasis cells and pre-buffers in the order the taps use them.
#pragma once

#include <array>
#include <optional>

#include "ui/main_uir.h"

namespace reglayout
{

constexpr int kNoSwitch = 0;

// One bit of the register: the register panel's switch whose commit writes
// it, the main-panel switch set to match when that switch changes (its
// twin), the main-panel switch whose commit writes the bit, and what the bit
// means. The delay polarities cross: a main-panel polarity switch writes the
// bit next to the one its register-panel twin writes, so a pair holds the bit
// of the panel it was last changed on.
struct RegisterBit {
    int bit;
    int registerSwitch;
    int mainTwin;   // kNoSwitch: the main panel shows no twin
    int mainSwitch; // kNoSwitch: no main-panel switch writes this bit
    const char *meaning;
    const char *states; // the switch positions and the bit each gives
};
constexpr const char *kOffOn = "OFF 0, ON 1";
constexpr const char *kPolarity = "Opposite Delay 0, Parallel Delay 1";
constexpr std::array<RegisterBit, 32> kRegisterBits{{
    {0, PANEL3WIRE_PREBUF_D, kNoSwitch, kNoSwitch, "Tap 4 pre-buffer", kOffOn},
    {1, PANEL3WIRE_PREBUF_C, kNoSwitch, kNoSwitch, "Tap 3 pre-buffer", kOffOn},
    {2, PANEL3WIRE_PREBUF_B, kNoSwitch, kNoSwitch, "Tap 2 pre-buffer", kOffOn},
    {3, PANEL3WIRE_PREBUF_A, kNoSwitch, kNoSwitch, "Tap 1 pre-buffer", kOffOn},
    {4, PANEL3WIRE_CH11_AN, PANELMAIN_CH11_AN, PANELMAIN_CH11_AN, "analogue 1/8 cell 11", kOffOn},
    {5, PANEL3WIRE_CH10_AN, PANELMAIN_CH10_AN, PANELMAIN_CH10_AN, "analogue 1/8 cell 10", kOffOn},
    {6, PANEL3WIRE_CH9_AN, PANELMAIN_CH9_AN, PANELMAIN_CH9_AN, "analogue 1/8 cell 9", kOffOn},
    {7, PANEL3WIRE_CH8_AN, PANELMAIN_CH8_AN, PANELMAIN_CH8_AN, "analogue 1/8 cell 8", kOffOn},
    {8, PANEL3WIRE_CH7_DIG, kNoSwitch, kNoSwitch, "digital 1/8 cell 7 on", kOffOn},
    {9, PANEL3WIRE_CH6_DIG, kNoSwitch, kNoSwitch, "digital 1/8 cell 6 on", kOffOn},
    {10, PANEL3WIRE_CH5_DIG, kNoSwitch, kNoSwitch, "digital 1/8 cell 5 on", kOffOn},
    {11, PANEL3WIRE_CH4_DIG, kNoSwitch, kNoSwitch, "digital 1/8 cell 4 on", kOffOn},
    {12, PANEL3WIRE_CH3_DIG, kNoSwitch, kNoSwitch, "digital 1/8 cell 3 on", kOffOn},
    {13, PANEL3WIRE_CH2_DIG, kNoSwitch, kNoSwitch, "digital 1/8 cell 2 on", kOffOn},
    {14, PANEL3WIRE_CH1_DIG, kNoSwitch, kNoSwitch, "digital 1/8 cell 1 on", kOffOn},
    {15, PANEL3WIRE_NOT_USED, kNoSwitch, kNoSwitch, "not used (loaded as 0)", kOffOn},
    {16, PANEL3WIRE_CH7, kNoSwitch, kNoSwitch, "digital 1/8 cell 7 serves Tap 2", kOffOn},
    {17, PANEL3WIRE_CH6, kNoSwitch, kNoSwitch, "digital 1/8 cell 6 serves Tap 2", kOffOn},
    {18, PANEL3WIRE_CH5, kNoSwitch, kNoSwitch, "digital 1/8 cell 5 serves Tap 2", kOffOn},
    {19, PANEL3WIRE_CH4, kNoSwitch, kNoSwitch, "digital 1/8 cell 4 serves Tap 2", kOffOn},
    {20, PANEL3WIRE_CH3, kNoSwitch, kNoSwitch, "digital 1/8 cell 3 serves Tap 2", kOffOn},
    {21, PANEL3WIRE_CH2, kNoSwitch, kNoSwitch, "digital 1/8 cell 2 serves Tap 2", kOffOn},
    {22, PANEL3WIRE_CH1, kNoSwitch, kNoSwitch, "digital 1/8 cell 1 serves Tap 2", kOffOn},
    {23, PANEL3WIRE_NOT_USED_2, kNoSwitch, kNoSwitch, "not used (loaded as 0)", kOffOn},
    {24, PANEL3WIRE_OUT_CLK_SEL, kNoSwitch, kNoSwitch, "output clock; a click selects the other clock",
     "clock 0: 0, clock 1: 1"},
    {25, PANEL3WIRE_DLYADJ_POLARITY, PANELMAIN_DLYADJ_POLARITY, PANELMAIN_SKEW_P_O,
     "fine delay (skew) polarity", kPolarity},
    {26, PANEL3WIRE_RING_TAPTHRESH, PANELMAIN_SKEW_P_O, PANELMAIN_DLYADJ_POLARITY, "coarse delay polarity",
     kPolarity},
    {27, PANEL3WIRE_RING_INV4, PANELMAIN_RING_INV4, PANELMAIN_RING_INV4, "Tap 4 inversion", kOffOn},
    {28, PANEL3WIRE_RING_INV3, PANELMAIN_RING_INV3, PANELMAIN_RING_INV3, "Tap 3 inversion", kOffOn},
    {29, PANEL3WIRE_RING_INV2, PANELMAIN_RING_INV2, PANELMAIN_RING_INV2, "Tap 2 inversion", kOffOn},
    {30, PANEL3WIRE_RING_INV1, PANELMAIN_RING_INV1, PANELMAIN_RING_INV1, "Tap 1 inversion", kOffOn},
    {31, PANEL3WIRE_CH1_DIG_4, kNoSwitch, kNoSwitch, "not used (loaded as 0)", kOffOn},
}};

constexpr bool rowsInBitOrder()
{
    for (int bit = 0; bit < 32; ++bit)
        if (kRegisterBits[bit].bit != bit)
            return false;
    return true;
}
static_assert(rowsInBitOrder(), "one row per bit, bit 0 first");

// The row of the bit a register-panel switch writes.
constexpr const RegisterBit *bitOfRegisterSwitch(int control)
{
    for (const RegisterBit &row : kRegisterBits)
        if (row.registerSwitch == control)
            return &row;
    return nullptr;
}

// The row of the bit a main-panel switch writes.
constexpr const RegisterBit *bitOfMainSwitch(int control)
{
    for (const RegisterBit &row : kRegisterBits)
        if (row.mainSwitch != kNoSwitch && row.mainSwitch == control)
            return &row;
    return nullptr;
}

// The register-panel twin of a main-panel switch: the switch whose row names
// it as its twin; kNoSwitch when none does.
constexpr int registerTwinOf(int mainControl)
{
    for (const RegisterBit &row : kRegisterBits)
        if (row.mainTwin != kNoSwitch && row.mainTwin == mainControl)
            return row.registerSwitch;
    return kNoSwitch;
}

constexpr int kDigitalCells = 7;

// One digital 1/8 cell of the pre-emphasis taps (cell 1 first).
struct DigitalCell {
    int routingBit;    // 1: the cell serves Tap 2 (the main tap)
    int routingSwitch; // its switch on the register panel
    int digitalBit;    // 1: the cell is switched on
    int digitalSwitch;
};
constexpr std::array<DigitalCell, kDigitalCells> kCells{{
    {22, PANEL3WIRE_CH1, 14, PANEL3WIRE_CH1_DIG},
    {21, PANEL3WIRE_CH2, 13, PANEL3WIRE_CH2_DIG},
    {20, PANEL3WIRE_CH3, 12, PANEL3WIRE_CH3_DIG},
    {19, PANEL3WIRE_CH4, 11, PANEL3WIRE_CH4_DIG},
    {18, PANEL3WIRE_CH5, 10, PANEL3WIRE_CH5_DIG},
    {17, PANEL3WIRE_CH6, 9, PANEL3WIRE_CH6_DIG},
    {16, PANEL3WIRE_CH7, 8, PANEL3WIRE_CH7_DIG},
}};

// Pre-buffer bit of each tap (Tap 1 first).
struct PreBuffer {
    int bit;
    int sw;
};
constexpr std::array<PreBuffer, 4> kPreBuffers{{
    {3, PANEL3WIRE_PREBUF_A},
    {2, PANEL3WIRE_PREBUF_B},
    {1, PANEL3WIRE_PREBUF_C},
    {0, PANEL3WIRE_PREBUF_D},
}};

constexpr int kOutputClockBit = 24;

// The cells and pre-buffers name the switches the bit table gives their bits.
constexpr bool cellsAndPreBuffersAgreeWithTheBits()
{
    for (const DigitalCell &cell : kCells)
        if (kRegisterBits[cell.routingBit].registerSwitch != cell.routingSwitch ||
            kRegisterBits[cell.digitalBit].registerSwitch != cell.digitalSwitch)
            return false;
    for (const PreBuffer &preBuffer : kPreBuffers)
        if (kRegisterBits[preBuffer.bit].registerSwitch != preBuffer.sw)
            return false;
    return kRegisterBits[kOutputClockBit].registerSwitch == PANEL3WIRE_OUT_CLK_SEL;
}
static_assert(cellsAndPreBuffersAgreeWithTheBits());

// Bits 15, 23 and 31 are not used by the chip and are loaded as 0.
constexpr unsigned kUnusedBits = (1u << 15) | (1u << 23) | (1u << 31);

constexpr unsigned withBit(unsigned image, int bit, bool on)
{
    return (image & ~(1u << bit)) | (static_cast<unsigned>(on) << bit);
}

} // namespace reglayout
