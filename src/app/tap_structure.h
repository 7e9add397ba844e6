// How the four pre-emphasis tap weights share the driver's output cells.
//
// The output amplitude is built from eighths. Seven digital cells (1/8 each)
// are grouped by tap: cells 1-2 belong to Tap 1, cells 3-5 to Tap 3, cells
// 6-7 to Tap 4; a cell routed to the main tap (Tap 2) serves it instead of
// its group's tap. Each tap adds an analogue remainder of up to 1/8. Plain
// calculations, no panel access.
#pragma once

#include <array>
#include <optional>

#include "src/app/register_layout.h"

namespace tapstruct
{

using TapValues = std::array<double, 4>; // Tap 1 first

constexpr double kEighth = 0.125;

// Full eighths of a tap value: trunc(t / 0.125), low 8 bits.
int eighths(double t);

// The digital cells a tap can switch on: 2, 7, 3 and 2 for Taps 1 to 4.
int digitalCellsOfTap(int tap);

// Digital cells in use by each tap: a side tap at its maximum uses all of
// its group's cells; Tap 2 gets what the side taps leave (8-bit arithmetic).
struct CellCounts {
    int d1, d2, d3, d4;
};
CellCounts cellCounts(double t1, double t3, double t4);

// The largest value Tap 2 may take, and the width of its slider in pixels
// (60 pixels per eighth).
double tap2Bound(const CellCounts &counts);
int tap2Width(const CellCounts &counts);

// Tap 2 above its bound is lowered by one eighth, once.
double loweredTap2(double t2, double bound);

// Routing and digital bit of each digital cell (cell 1 first) as the side
// taps' counts require; empty where a count leaves its group unchanged.
struct CellState {
    bool routedToMainTap;
    bool digitalOn;
};
using CellRouting = std::array<std::optional<CellState>, reglayout::kDigitalCells>;
CellRouting cellRouting(const CellCounts &counts);

// The values the tap indicators show, and the pre-buffer bit each tap asks
// for in automatic mode (on when the tap uses more than half of its
// analogue eighth).
struct TapIndicators {
    TapValues values;
    std::array<bool, 4> preBufferOn;
};
TapIndicators tapIndicators(const TapValues &taps);

// Tap 2 takes its full eighths from the cells routed to it, lowest cell
// first; digital bits already on stay on.
using CellFlags = std::array<bool, reglayout::kDigitalCells>;
CellFlags mainTapCells(const CellFlags &routedToMainTap, const CellFlags &digitalOn, double t2);

} // namespace tapstruct
