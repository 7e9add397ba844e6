#include "program/link_wiring.h"

#include "src/link/link_end.h"
#include "src/link_thread.h"
#include "ui/toolkit.h"

void connectLinkToToolkit()
{
    usblink::setLinkSleep(ui::delay);
    usblink::setCompletionPoster(ui::runBetweenEventsFromAnyThread);
}
