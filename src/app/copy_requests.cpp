/*
 * Shows the main panel with a message when another copy has asked for it since the last call.
 */
#include "src/app/copy_requests.h"

#include "src/app/state.h"
#include "src/board_guard.h"
#include "ui/toolkit.h"

void answerCopyRequests()
{
    if (!raiseAsked())
        return;
    ui::displayPanel(PANELMAIN);
    ui::showPanelMessage(PANELMAIN, "Another copy was started for the board this copy drives");
}
