#include "src/app/board_menu.h"

#include <vector>

#include "src/app/state.h"
#include "src/app/watchdog.h"
#include "src/board_choice.h"
#include "src/board_guard.h"
#include "src/lowlevel.h"
#include "ui/toolkit.h"

namespace
{

constexpr const char *kListing = "Listing the boards...";
constexpr const char *kNoBoard = "No board present";

// The serial number of each of the menu's entries, in order; empty for an
// entry that names no board.
std::vector<std::string> SerialOfEntry;

std::string chipOf(const std::string &description)
{
    return describes4271(description) ? "VORX_4271" : "VORX_4270";
}

const char *useText(BoardUse use)
{
    switch (use) {
    case BoardUse::ThisCopy:
        return "driven by this copy";
    case BoardUse::AnotherCopy:
        return "driven by another copy of this user";
    case BoardUse::AnotherProgram:
        return "held by another program or user";
    case BoardUse::Free:
        break;
    }
    return "free";
}

BoardUse useOf(const usblink::ListedDevice &device)
{
    const std::string serial = serialNumberOf(device.node);
    if (BoardConnected != 0 && serial == openedBoard().serialNumber)
        return BoardUse::ThisCopy;
    if (device.inUseElsewhere)
        return BoardUse::AnotherCopy;
    if (serial == boardClaimedElsewhere())
        return BoardUse::AnotherProgram;
    return BoardUse::Free;
}

void boardChosen(int, int entry, void *, int)
{
    if (entry < 0 || entry >= static_cast<int>(SerialOfEntry.size()) || SerialOfEntry[entry].empty())
        return;
    const std::string serial = SerialOfEntry[entry];
    if (!switchToBoard(serial)) {
        ui::showPanelMessage(PANELMAIN, "Board " + serial + " is driven by another copy of the program");
        return;
    }
    ui::showPanelMessage(PANELMAIN, "Switching to board " + serial);
}

void showEntries(int menuBar, int menu, const std::vector<ui::RunTimeMenuItem> &entries,
                 std::vector<std::string> serials)
{
    SerialOfEntry = std::move(serials);
    ui::setRunTimeMenuItems(menuBar, menu, entries, boardChosen);
}

// One entry per board the link has just listed; the boards of this copy
// and of its other copies cannot be chosen.
void showBoards(int menuBar, int menu, const std::vector<usblink::ListedDevice> &devices)
{
    std::vector<ui::RunTimeMenuItem> entries;
    std::vector<std::string> serials;
    for (const usblink::ListedDevice &device : devices) {
        if (!isAcceptedBoard(device.node.Description))
            continue;
        const BoardUse use = useOf(device);
        const std::string serial = serialNumberOf(device.node);
        entries.push_back({boardLine(serial, descriptionOf(device.node), use),
                           use == BoardUse::ThisCopy || use == BoardUse::AnotherCopy,
                           use == BoardUse::ThisCopy});
        serials.push_back(serial);
    }
    if (entries.empty()) {
        entries.push_back({kNoBoard, true, false});
        serials.emplace_back();
    }
    showEntries(menuBar, menu, entries, std::move(serials));
}

} // namespace

std::string boardLine(const std::string &serialNumber, const std::string &description, BoardUse use)
{
    return serialNumber + "   " + description + "   " + chipOf(description) + "   " + useText(use);
}

void list_boards(int menuBar, int menu, void *, int)
{
    if (SerialOfEntry.empty())
        showEntries(menuBar, menu, {{kListing, true, false}}, {""});
    requestDeviceList([menuBar, menu](const std::vector<usblink::ListedDevice> &devices) {
        showBoards(menuBar, menu, devices);
    });
}

bool switchToBoard(const std::string &serialNumber)
{
    if (boardInUseElsewhere(serialNumber))
        return false;
    setRequestedBoard(serialNumber);
    requestBoardReconnection();
    return true;
}

void resetBoardMenu()
{
    SerialOfEntry.clear();
}
