#include "src/app/connection_status.h"

#include "platform/virtual_board/virtual_board.h"
#include "src/app/state.h"
#include "src/lowlevel.h"
#include "ui/toolkit.h"

std::string connectionStateText(bool connected, const std::string &description, bool virtualBoard)
{
    if (!connected)
        return "No board connected: changes are kept and sent when one is connected";
    return "Connected: " + description + (virtualBoard ? " (virtual)" : "");
}

void showConnectionState()
{
    const BoardIdentity &board = openedBoard();
    ui::setPanelStatusText(PANELMAIN, connectionStateText(BoardConnected != 0 && DeviceHandle != kNoDevice,
                                                          board.description,
                                                          board.serialNumber == vboard::kSerialNumber));
}
