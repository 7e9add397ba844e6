#include "src/app/connection_status.h"

#include "platform/d2xx/ftd2xx.h"
#include "platform/virtual_board/virtual_board.h"
#include "src/app/state.h"
#include "src/lowlevel.h"
#include "ui/toolkit.h"

namespace
{

constexpr size_t kDescriptionSize = 64;
constexpr size_t kSerialSize = 16;

} // namespace

std::string connectionStateText(bool connected, const std::string &description, bool virtualBoard)
{
    if (!connected)
        return "No board connected: changes are kept and sent when one is connected";
    return "Connected: " + description + (virtualBoard ? " (virtual)" : "");
}

void showConnectionState()
{
    char description[kDescriptionSize] = {};
    char serial[kSerialSize] = {};
    const bool open = DeviceHandle != kNoDevice && DeviceHandle != nullptr &&
                      FT_GetDeviceInfo(DeviceHandle, nullptr, nullptr, serial, description, nullptr) == FT_OK;
    const bool virtualBoard = std::string(serial) == vboard::kSerialNumber;
    ui::setPanelStatusText(PANELMAIN,
                           connectionStateText(BoardConnected != 0 && open, description, virtualBoard));
}
