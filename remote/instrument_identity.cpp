/*
 * Gathers the instrument's identity from the opened board and the version text on the main panel,
 * and joins it into one comma-separated answer. Board and panel texts are cleaned first, since a
 * stray comma would shift the fields after it.
 */
#include "remote/instrument_identity.h"

#include "src/app/state.h"
#include "src/lowlevel.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace remote
{
namespace
{

constexpr const char *kMaker = "VORXLABS";

// No field of the identity may hold a comma.
std::string idnField(std::string text, const char *instead)
{
    if (text.empty())
        return instead;
    // Semicolons go too, because SCPI separates the answers of one line with them: "A,B;C" becomes
    // "A B C".
    for (char &c : text)
        if (c == ',' || c == ';')
            c = ' ';
    return text;
}

std::string versionShown()
{
    std::string version;
    ui::getCtrlVal(PANELMAIN, PANELMAIN_TEXTMSG, &version); // "V 1.0.9"
    if (version.rfind("V ", 0) == 0)
        version.erase(0, 2);
    return version;
}

} // namespace

InstrumentIdentity instrumentIdentity()
{
    const BoardIdentity &board = openedBoard();
    return {kMaker, idnField(board.description, "NO BOARD"), idnField(board.serialNumber, "0"),
            idnField(versionShown(), "0")};
}

std::string identityAnswer(const InstrumentIdentity &identity)
{
    return identity.manufacturer + "," + identity.model + "," + identity.serialNumber + "," +
           identity.firmwareVersion;
}

} // namespace remote
