#include "src/app/board_menu.h"

#include <map>

#include "src/app/state.h"
#include "src/app/watchdog.h"
#include "src/board_choice.h"
#include "src/board_guard.h"
#include "src/lowlevel.h"
#include "ui/toolkit.h"

namespace
{

constexpr int kLineHeight = 30;
constexpr int kMargin = 12;
constexpr int kWidth = 620;

std::map<int, std::string> SerialOfButton;

int boardChosen(int panel, int control, int event, void *, int, int)
{
    if (event != ui::EVENT_COMMIT)
        return 0;
    const auto serial = SerialOfButton.find(control);
    if (serial == SerialOfButton.end())
        return 0;
    if (!switchToBoard(serial->second)) {
        ui::showPanelMessage(panel, "Board " + serial->second + " is driven by another copy of the program");
        return 0;
    }
    ui::showPanelMessage(PANELMAIN, "Switching to board " + serial->second);
    ui::hidePanel(panel);
    return 0;
}

std::string chipOf(const std::string &description)
{
    return describes4271(description) ? "VORX_4271" : "VORX_4270";
}

} // namespace

std::string boardLine(const std::string &serialNumber, const std::string &description, bool ours,
                      bool inUseElsewhere)
{
    const char *use = ours ? "driven by this copy" : inUseElsewhere ? "in use by another copy" : "free";
    return serialNumber + "   " + description + "   " + chipOf(description) + "   " + use;
}

namespace
{

// Shows the boards the link has just listed, each a button that switches to it.
void showBoards(const std::vector<usblink::ListedDevice> &devices)
{
    if (BoardPanel != 0)
        ui::discardPanel(BoardPanel);
    SerialOfButton.clear();
    std::vector<usblink::ListedDevice> boards;
    for (const usblink::ListedDevice &device : devices)
        if (isAcceptedBoard(device.node.Description))
            boards.push_back(device);
    const int rows = std::max<int>(1, static_cast<int>(boards.size()));
    BoardPanel = ui::newPanel(PANELMAIN, "Boards", ui::kAutoCenter, ui::kAutoCenter,
                              2 * kMargin + rows * kLineHeight, kWidth);
    if (boards.empty())
        ui::newCtrl(BoardPanel, ui::ControlKind::TextMessage, "No board present", kMargin, kMargin);
    const bool connected = BoardConnected != 0;
    for (size_t i = 0; i < boards.size(); ++i) {
        const std::string serial = serialNumberOf(boards[i].node);
        const bool ours = connected && serial == openedBoard().serialNumber;
        const int button =
            ui::newCtrl(BoardPanel, ui::ControlKind::CommandButton,
                        boardLine(serial, descriptionOf(boards[i].node), ours, boards[i].inUseElsewhere),
                        kMargin + static_cast<int>(i) * kLineHeight, kMargin);
        ui::setCtrlCallback(BoardPanel, button, boardChosen);
        SerialOfButton[button] = serial;
    }
    ui::displayPanel(BoardPanel);
}

} // namespace

// The list comes from the link thread, which alone lists devices: the panel
// opens when its answer arrives.
void choose_board(int, int, void *, int)
{
    requestDeviceList(showBoards);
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
    SerialOfButton.clear();
}
