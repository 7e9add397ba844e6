// The pre-emphasis taps on the panels: the steps of a slider apply that
// share the driver's output cells between the taps, show the result on the
// tap indicators and the register panel, and write the cell bits into
// AmpRegImage. The register itself is loaded by the caller.
#pragma once

// Cell counts of the side taps: Tap 2's bound (lowering Tap 2 by one eighth
// when it lies above), the range and width of its slider and indicator, and
// the routing and digital bits of the side taps' cells.
void applyTapStructure();

// The four tap indicators and, with the register panel's pre-buffer control
// at AUTO, the pre-buffer switches and bits.
void showTapIndicators();

// Switches on, for Tap 2, the cells routed to it, and copies the digital
// switches of cells 1..6 into AmpRegImage.
void assignMainTapCells();
