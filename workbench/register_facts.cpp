#include "workbench/register_facts.h"

#include "platform/board/register_bits.h"
#include "src/app/register_layout.h"
#include "src/app/state.h"
#include "ui/toolkit.h"

namespace workbench
{
namespace
{

// The main-panel switch whose commit writes the bit; kNoSwitch when none.
int mainSwitchWriting(int bit)
{
    for (const reglayout::BitSwitches &row : reglayout::kBitSwitches)
        if (row.mainTwin != reglayout::kNoSwitch && board::kRegisterBits[row.bit].twinBit == bit)
            return row.mainTwin;
    return reglayout::kNoSwitch;
}

std::string constantOf(int panel, int control)
{
    std::string name;
    ui::getCtrlAttribute(panel, control, ui::ATTR_CONSTANT_NAME, &name);
    return name;
}

std::string otherWriters(unsigned writers)
{
    std::string text;
    const auto add = [&text](const char *words) { text += std::string("; ") + words; };
    if (writers & board::kTaps)
        add("taps (the next tap move rewrites it)");
    if (writers & board::kAutoPreBuffer)
        add("automatic pre-buffer (while AUTO, the next tap move rewrites it)");
    if (writers & board::kRestore)
        add("the restore");
    if (writers & board::kRestoreThroughLoad)
        add("the restore, by a load");
    return text;
}

} // namespace

int defaultOfBit(int bit)
{
    const int mainSwitch = mainSwitchWriting(bit);
    const int panel = mainSwitch != reglayout::kNoSwitch ? PANELMAIN : PANEL3WIRE;
    const int control = mainSwitch != reglayout::kNoSwitch ? mainSwitch : reglayout::switchOf(bit);
    double initial = 0.0;
    ui::getCtrlAttribute(panel, control, ui::ATTR_DFLT_VALUE, &initial);
    return initial != 0.0 ? 1 : 0;
}

std::string writersOfBit(int bit)
{
    const board::RegisterBit &row = board::kRegisterBits[bit];
    if (row.writesNothing)
        return "nothing (always loaded as 0)";
    // The main panel's clock buttons select the output clock.
    const bool fromMain = mainSwitchWriting(bit) != reglayout::kNoSwitch || bit == reglayout::kOutputClockBit;
    return std::string("operator (register panel") + (fromMain ? ", main panel)" : ")") +
           otherWriters(row.writers);
}

std::string twinOfBit(int bit)
{
    const int twin = reglayout::kBitSwitches[bit].mainTwin;
    if (twin == reglayout::kNoSwitch)
        return "";
    return constantOf(PANELMAIN, twin) + ", which writes bit " +
           std::to_string(board::kRegisterBits[bit].twinBit);
}

} // namespace workbench
