#include "src/app/tap_panel.h"

#include <cstdio>

#include "src/app/register_layout.h"
#include "src/app/state.h"
#include "src/app/tap_structure.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace
{

constexpr int kTapSliders[] = {PANELMAIN_NUM_TUNE1, PANELMAIN_NUM_TUNE2, PANELMAIN_NUM_TUNE3,
                               PANELMAIN_NUM_TUNE4};
constexpr int kTapIndicators[] = {PANELMAIN_NUM_TUNE1_INDICATOR, PANELMAIN_NUM_TUNE2_INDICATOR,
                                  PANELMAIN_NUM_TUNE3_INDICATOR, PANELMAIN_NUM_TUNE4_INDICATOR};
constexpr int kPreBufferAuto = 1;

tapstruct::TapValues readTaps()
{
    tapstruct::TapValues taps{};
    for (int k = 0; k < 4; ++k)
        ui::getCtrlVal(PANELMAIN, kTapSliders[k], &taps[k]);
    return taps;
}

bool switchOn(int control)
{
    int v = 0;
    ui::getCtrlVal(PANEL3WIRE, control, &v);
    return v != 0;
}

// A register-panel switch and its bit always change together.
void setSwitchAndBit(int bit, bool on)
{
    ui::setCtrlVal(PANEL3WIRE, reglayout::switchOf(bit), on ? 1 : 0);
    AmpRegImage = reglayout::withBit(AmpRegImage, bit, on);
}

void applyCellRouting(const tapstruct::CellRouting &routing)
{
    for (int i = 0; i < reglayout::kDigitalCells; ++i) {
        if (!routing[i])
            continue;
        const reglayout::DigitalCell &cell = reglayout::kCells[i];
        setSwitchAndBit(cell.routingBit, routing[i]->routedToMainTap);
        setSwitchAndBit(cell.digitalBit, routing[i]->digitalOn);
    }
}

// Tells the operator that the tap structure moved Tap 2.
void sayTap2Lowered(double from, double to, const tapstruct::CellCounts &counts)
{
    char words[160];
    std::snprintf(words, sizeof words,
                  "Tap 2: %g is above the %d/8 that Tap 1, Tap 3 and Tap 4 leave; lowered to %g", from,
                  counts.d2, to);
    ui::showPanelMessage(PANELMAIN, words);
}

} // namespace

void applyTapStructure()
{
    const tapstruct::TapValues taps = readTaps();
    const tapstruct::CellCounts counts = tapstruct::cellCounts(taps[0], taps[2], taps[3]);
    const double bound = tapstruct::tap2Bound(counts);
    if (taps[1] > bound)
        ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_TUNE2, tapstruct::loweredTap2(taps[1], bound));
    for (const int control : {PANELMAIN_NUM_TUNE2, PANELMAIN_NUM_TUNE2_INDICATOR}) {
        ui::setCtrlAttribute(PANELMAIN, control, ui::ATTR_MAX_VALUE, bound);
        ui::setCtrlAttribute(PANELMAIN, control, ui::ATTR_WIDTH, tapstruct::tap2Width(counts));
    }
    if (const double tap2 = readTaps()[1]; tap2 != taps[1])
        sayTap2Lowered(taps[1], tap2, counts);
    applyCellRouting(tapstruct::cellRouting(counts));
}

void showTapIndicators()
{
    const tapstruct::TapIndicators indicators = tapstruct::tapIndicators(readTaps());
    for (int k = 0; k < 4; ++k)
        ui::setCtrlVal(PANELMAIN, kTapIndicators[k], indicators.values[k]);
    int preBufferMode = 0;
    ui::getCtrlVal(PANEL3WIRE, PANEL3WIRE_PREBUF_CTRL, &preBufferMode);
    if (preBufferMode != kPreBufferAuto)
        return;
    for (int k = 0; k < 4; ++k)
        setSwitchAndBit(reglayout::kPreBufferBits[k], indicators.preBufferOn[k]);
}

void assignMainTapCells()
{
    tapstruct::CellFlags routed{};
    tapstruct::CellFlags digital{};
    for (int i = 0; i < reglayout::kDigitalCells; ++i) {
        routed[i] = switchOn(reglayout::switchOf(reglayout::kCells[i].routingBit));
        digital[i] = switchOn(reglayout::switchOf(reglayout::kCells[i].digitalBit));
    }
    double t2 = 0.0;
    ui::getCtrlVal(PANELMAIN, PANELMAIN_NUM_TUNE2, &t2);
    const tapstruct::CellFlags assigned = tapstruct::mainTapCells(routed, digital, t2);
    for (int i = 0; i < reglayout::kDigitalCells; ++i) {
        if (assigned[i] && !digital[i])
            ui::setCtrlVal(PANEL3WIRE, reglayout::switchOf(reglayout::kCells[i].digitalBit), 1);
    }
    // Cell 7's bit is copied by the register load that follows.
    for (int i = 0; i < reglayout::kDigitalCells - 1; ++i)
        AmpRegImage = reglayout::withBit(AmpRegImage, reglayout::kCells[i].digitalBit, assigned[i]);
}
