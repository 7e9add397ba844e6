#include "src/app/register_image.h"

#include "platform/board/register_bits.h"
#include "src/app/panel_values.h"
#include "src/app/register_layout.h"
#include "src/app/state.h"
#include "src/lowlevel.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace
{

std::optional<unsigned> LoadedRegister;

// The two delay polarities cross between the panels: each register-panel
// switch of theirs follows its main-panel twin, which writes the other bit.
bool crossed(const reglayout::BitSwitches &row)
{
    const int twinBit = board::kRegisterBits[row.bit].twinBit;
    return row.mainTwin != reglayout::kNoSwitch && twinBit != board::kNoTwin && twinBit != row.bit;
}

// The register panel shows the word loaded, every switch its bit, whichever
// way a bit was set (the restore and the taps write some bits directly); a
// switch that writes nothing is left as it is.
void showImageOnRegisterPanel()
{
    if (PANEL3WIRE <= 0)
        return;
    for (const reglayout::BitSwitches &row : reglayout::kBitSwitches) {
        if (row.registerSwitch == reglayout::kNoSwitch || board::kRegisterBits[row.bit].writesNothing)
            continue;
        const bool on =
            crossed(row) ? intValueOf(PANELMAIN, row.mainTwin) != 0 : reglayout::bitOf(AmpRegImage, row.bit);
        ui::setCtrlVal(PANEL3WIRE, row.registerSwitch, on ? 1 : 0);
    }
}

} // namespace

void loadRegister()
{
    AmpRegImage &= ~board::kUnusedBits;
    bit_load_ampreg(AmpRegImage);
    LoadedRegister = AmpRegImage;
    showImageOnRegisterPanel();
}

void loadRegisterWithBit(int bit, bool on)
{
    AmpRegImage = reglayout::withBit(AmpRegImage, bit, on);
    loadRegister();
}

std::optional<unsigned> loadedRegister()
{
    return LoadedRegister;
}

void resetRegisterImage()
{
    LoadedRegister.reset();
}
