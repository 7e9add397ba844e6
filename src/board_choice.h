// Which of the listed devices a copy of the program opens, as plain
// functions of the driver's device list.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/d2xx/ftd2xx.h"

// True for the descriptions of the evaluation boards ("ZUV-0001",
// "VORX_4271-EV", "VORX_4270-EV"), compared whole, letter case ignored.
bool isAcceptedBoard(const char *description);

// True for a VORX_4271 board's description ("VORX_4271-EV", letter case ignored).
bool describes4271(const std::string &description);

// The node's serial number and description as texts.
std::string serialNumberOf(const FT_DEVICE_LIST_INFO_NODE &node);
std::string descriptionOf(const FT_DEVICE_LIST_INFO_NODE &node);

// True when the node is the board a request names: its serial number equals
// the request, or its description does, letter case ignored. An empty
// request names every board.
bool matchesRequest(const FT_DEVICE_LIST_INFO_NODE &node, const std::string &request);

// The index of the node to open: the last board in list order that the
// request names and that is not in use by another copy of the program; -1
// when there is none.
int chooseBoard(const std::vector<FT_DEVICE_LIST_INFO_NODE> &list, const std::string &request,
                const std::function<bool(const std::string &serialNumber)> &inUseElsewhere);

// True when the board's chip is a VORX_4271: without a request, when any
// listed node reports "VORX_4271-EV" (whichever is opened); with one, when
// the chosen node does.
bool chooses4271(const std::vector<FT_DEVICE_LIST_INFO_NODE> &list, int chosen, const std::string &request);

// How many boards are listed besides the one with this serial number.
int otherBoardsListed(const std::vector<FT_DEVICE_LIST_INFO_NODE> &list, const std::string &openSerialNumber);
