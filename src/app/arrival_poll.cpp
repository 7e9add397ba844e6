/*
 * Hands each timer event to lookForArrivedBoard, ignoring its arguments.
 */
#include "src/app/arrival_poll.h"

#include "src/app/watchdog.h"

int CBArrivalPoll(int, int, int, void *, int, int)
{
    lookForArrivedBoard();
    return 0;
}
