#include "src/app/watchdog.h"

#include "src/app/board_sync.h"
#include "src/app/connection_status.h"
#include "src/app/control_tooltips.h"
#include "src/app/copy_requests.h"
#include "src/app/readback.h"
#include "src/app/state.h"
#include "src/lowlevel.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace
{

void toggleVisibility(int control)
{
    int visible = 0;
    ui::getCtrlAttribute(PANELMAIN, control, ui::ATTR_VISIBLE, &visible);
    ui::setCtrlAttribute(PANELMAIN, control, ui::ATTR_VISIBLE, visible ? 0 : 1);
}

} // namespace

void showBoardInitialised()
{
    WaitingForBoard = 0;
    ui::setCtrlVal(PANELMAIN, PANELMAIN_USB_ALIVE, 1);
    ui::setCtrlAttribute(PANELMAIN, PANELMAIN_T_PLEASE_WAIT, ui::ATTR_VISIBLE, 0);
    const bool vorx4271 = ChipVariant != 0;
    ui::setCtrlVal(PANELMAIN, PANELMAIN_CHIP_TYPE, std::string(vorx4271 ? "VORX_4271" : "VORX_4270"));
    ui::setCtrlAttribute(PANELMAIN, PANELMAIN_NUM_AMPLADJ, ui::ATTR_VISIBLE, vorx4271 ? 0 : 1);
    showConnectionState();
    showControlTooltips();
}

void boardLinkFailed()
{
    BoardConnected = 0;
    ui::setCtrlVal(PANELMAIN, PANELMAIN_USB_ALIVE, 0);
    showNoReadings();
    showConnectionState();
}

namespace
{

struct Watch {
    // A question to the link thread is under way: ticks until its answer do not ask again.
    bool askingLink = false;
    // The chip the panel's DAC codes were worked out for when an opening was asked.
    int variantBeforeOpening = 0;
};
Watch Watching;

void showNoBoard()
{
    ui::setCtrlVal(PANELMAIN, PANELMAIN_USB_ALIVE, 0);
    showNoReadings();
    showConnectionState();
}

void boardOpened(int opened)
{
    Watching.askingLink = false;
    if (opened == 1) {
        BoardConnected = 1;
        showBoardInitialised();
        // The same chip takes back exactly what the program last sent; a
        // board of the other chip drives its sliders from other channels.
        if (ChipVariant == Watching.variantBeforeOpening)
            replayLastSentToBoard();
        else
            bringBoardToPanel();
        return;
    }
    // Not openable yet: the next tick, which sees the board again, retries.
    BoardConnected = 0;
    showNoBoard();
}

void boardChecked(int listed, int openListed)
{
    Watching.askingLink = false;
    showOtherBoardsIfChanged();
    // A board that left the bus and came back between two ticks is listed as
    // a new device: the handle held on the old one is dead, open it again.
    if (BoardConnected && listed && !openListed)
        BoardConnected = 0;
    if (listed == BoardConnected)
        return;
    BoardConnected = listed;
    if (listed) {
        Watching.askingLink = true;
        Watching.variantBeforeOpening = ChipVariant;
        requestBoardOpen(boardOpened);
        return;
    }
    showNoBoard();
}

void askLinkForBoard()
{
    Watching.askingLink = true;
    requestBoardCheck(boardChecked);
}

} // namespace

void requestBoardReconnection()
{
    boardLinkFailed();
}

int CBTimer(int, int, int, void *, int, int)
{
    if (WaitingForBoard)
        toggleVisibility(PANELMAIN_T_PLEASE_WAIT);
    answerCopyRequests();
    if (!Watching.askingLink)
        askLinkForBoard();
    return 0;
}

void lookForArrivedBoard()
{
    if (!BoardConnected && !Watching.askingLink)
        askLinkForBoard();
}

void resetWatchdog()
{
    Watching = {};
}
