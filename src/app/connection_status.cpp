#include "src/app/connection_status.h"

#include "platform/virtual_board/virtual_board.h"
#include "src/app/state.h"
#include "src/board_choice.h"
#include "src/board_guard.h"
#include "src/lowlevel.h"
#include "ui/toolkit.h"

std::string connectionStateText(bool connected, const BoardIdentity &board, bool virtualBoard,
                                const std::string &requested)
{
    if (!connected && !requested.empty())
        return "Board " + requested + " not connected: changes are kept and sent when it is connected";
    if (!connected)
        return "No board connected: changes are kept and sent when one is connected";
    return "Connected: board " + board.serialNumber + ", " + board.description +
           (virtualBoard ? " (virtual)" : "");
}

std::string otherBoardsText(int others)
{
    if (others <= 0)
        return {};
    if (others == 1)
        return "1 other board present: choose it in the Board menu, or start another copy with --board "
               "SERIAL";
    return std::to_string(others) +
           " other boards present: choose one in the Board menu, or start another copy with --board SERIAL";
}

namespace
{

int ShownOthers = 0;

bool connected()
{
    return BoardConnected != 0 && DeviceHandle != kNoDevice;
}

int othersListed()
{
    return otherBoardsListed(deviceList(), connected() ? openedBoard().serialNumber : "");
}

} // namespace

void showConnectionState()
{
    const BoardIdentity &board = openedBoard();
    ShownOthers = othersListed();
    const std::string others = otherBoardsText(ShownOthers);
    ui::setPanelStatusText(
        PANELMAIN,
        connectionStateText(connected(), board, vboard::isVirtual(board.serialNumber), requestedBoard()) +
            (others.empty() ? "" : "; " + others));
}

void showOtherBoardsIfChanged()
{
    if (othersListed() != ShownOthers)
        showConnectionState();
}

void resetConnectionStatus()
{
    ShownOthers = 0;
}
