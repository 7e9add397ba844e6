// Layout of the chip's 32-bit control register as the board-control logic
// composes it, and the register-panel switch that shows each pre-emphasis
// bit.
#pragma once

#include <array>

#include "ui/main_uir.h"

namespace reglayout
{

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

// Bits 15, 23 and 31 are not used by the chip and are loaded as 0.
constexpr unsigned kUnusedBits = (1u << 15) | (1u << 23) | (1u << 31);

constexpr unsigned withBit(unsigned image, int bit, bool on)
{
    return (image & ~(1u << bit)) | (static_cast<unsigned>(on) << bit);
}

} // namespace reglayout
