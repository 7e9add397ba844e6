#include "src/board_guard.h"

#include <memory>

#include "platform/instance_guard.h"

namespace
{

constexpr const char *kGuardName = "com_vorxlabs_apps_VORX4270";

std::string RequestedBoard;
std::string ClaimedBoard;
std::unique_ptr<platform::InstanceGuard> BoardGuard;

} // namespace

std::string boardGuardName(const std::string &serialNumber)
{
    return std::string(kGuardName) + "/" + serialNumber;
}

void setRequestedBoard(const std::string &request)
{
    RequestedBoard = request;
}
const std::string &requestedBoard()
{
    return RequestedBoard;
}

bool claimBoard(const std::string &serialNumber)
{
    if (BoardGuard && ClaimedBoard == serialNumber)
        return true;
    auto guard = std::make_unique<platform::InstanceGuard>(boardGuardName(serialNumber));
    if (!guard->held())
        return !guard->alreadyExisted(); // a guard that cannot be made keeps no copy out
    BoardGuard = std::move(guard);
    ClaimedBoard = serialNumber;
    return true;
}

bool boardInUseElsewhere(const std::string &serialNumber)
{
    if (BoardGuard && ClaimedBoard == serialNumber)
        return false;
    return platform::InstanceGuard::taken(boardGuardName(serialNumber));
}

void releaseBoard()
{
    BoardGuard.reset();
    ClaimedBoard.clear();
}

void resetBoardGuard()
{
    releaseBoard();
    RequestedBoard.clear();
}
