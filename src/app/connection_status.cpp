#include "src/app/connection_status.h"

#include "platform/virtual_board/virtual_board.h"
#include "src/app/state.h"
#include "src/board_choice.h"
#include "src/lowlevel.h"
#include "ui/toolkit.h"

std::string connectionStateText(bool connected, const std::string &description, bool virtualBoard)
{
    if (!connected)
        return "No board connected: changes are kept and sent when one is connected";
    return "Connected: " + description + (virtualBoard ? " (virtual)" : "");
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
    ui::setPanelStatusText(PANELMAIN, connectionStateText(connected(), board.description,
                                                          vboard::isVirtual(board.serialNumber)) +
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
