/*
 * Composes the texts and the default values of the register map from the bit table, the switch
 * table and attributes of the loaded panels' controls. Both tables are indexed by bit number, so
 * their rows must stay in bit order. The main-panel switch that writes a bit and the twin of its
 * register-panel switch are looked up separately, because in a crossed pair they differ.
 */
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
    // Searches by the bit written, not by the row: if the row of bit 25 has twinBit 26, its main
    // switch is the answer for 26 and is passed over for 25.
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

// The writers beside the operator: "taps, the restore"; "" when none.
std::string otherWriters(unsigned writers)
{
    std::string text;
    // The separator goes before a name when there is text already, so the list neither starts nor
    // ends with a comma.
    const auto add = [&text](const char *name) { text += (text.empty() ? "" : ", ") + std::string(name); };
    if (writers & board::kTaps)
        add("taps");
    if (writers & board::kAutoPreBuffer)
        add("automatic pre-buffer");
    if (writers & board::kRestore)
        add("the restore");
    if (writers & board::kRestoreThroughLoad)
        add("the restore, by a load");
    return text;
}

// Where the operator writes the bit.
std::string operatorsSwitches(int bit)
{
    std::string where = "the register panel's switch";
    if (const int mainSwitch = mainSwitchWriting(bit); mainSwitch != reglayout::kNoSwitch)
        where += " and " + constantOf(PANELMAIN, mainSwitch) + " on the main panel";
    else if (bit == reglayout::kOutputClockBit)
        where += " and the main panel's clock buttons";
    return where;
}

std::string derivation(unsigned writers)
{
    // The taps are tested first because what they derive does not depend on the pre-buffer mode;
    // the second sentence holds in AUTO alone.
    if (writers & board::kTaps)
        return " The taps derive it: the next tap move rewrites it.";
    if (writers & board::kAutoPreBuffer)
        return " While the pre-buffer mode is AUTO the taps derive it: the next tap move rewrites it.";
    return "";
}

} // namespace

int defaultOfBit(int bit)
{
    const int mainSwitch = mainSwitchWriting(bit);
    // Panel and control must follow the same choice, as the control is looked up within its panel.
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
        return "nothing";
    const std::string others = otherWriters(row.writers);
    return others.empty() ? "operator" : "operator, " + others;
}

std::string twinOfBit(int bit)
{
    if (reglayout::kBitSwitches[bit].mainTwin == reglayout::kNoSwitch)
        return "";
    const int twinBit = board::kRegisterBits[bit].twinBit;
    return twinBit == bit ? "main panel" : "main panel (writes bit " + std::to_string(twinBit) + ")";
}

std::string descriptionOfBit(int bit)
{
    const board::RegisterBit &row = board::kRegisterBits[bit];
    // An empty detail drops its parentheses; the pointer is read, so a row needs at least an empty
    // string there.
    std::string text =
        "Bit " + std::to_string(bit) + ", \"" + row.caption + "\" on the register panel: " + row.meaning +
        (*row.detail ? std::string(" (") + row.detail + ")" : "") + ". Switch: " + row.states + ".";
    if (row.writesNothing)
        return text + " Nothing writes it: it is loaded as 0 whatever its switch shows.";
    const std::string others = otherWriters(row.writers);
    text += " Written by the operator through " + operatorsSwitches(bit) +
            (others.empty() ? "" : "; also by " + others) + "." + derivation(row.writers);
    // Looked up by row, unlike in mainSwitchWriting, so in a crossed pair the switch named here is
    // not the one named above as writing the bit.
    if (const int twin = reglayout::kBitSwitches[bit].mainTwin; twin != reglayout::kNoSwitch)
        text += " Its twin on the main panel is " + constantOf(PANELMAIN, twin) +
                (row.twinBit != bit ? ", which writes bit " + std::to_string(row.twinBit) +
                                          " (the delay polarities cross between the panels)"
                                    : "") +
                ".";
    return text;
}

} // namespace workbench
