#include "src/board_guard.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/instance_guard.h"

namespace
{

constexpr const char *kGuardName = "com_vorxlabs_apps_VORX4270";
constexpr const char *kRaise = "raise";

// The link thread takes and tests guards while it opens and lists boards; the
// user-interface thread sets the request and tests guards for the Board menu.
std::mutex GuardMutex;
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
    const std::lock_guard lock(GuardMutex);
    RequestedBoard = request;
}

std::string requestedBoard()
{
    const std::lock_guard lock(GuardMutex);
    return RequestedBoard;
}

bool claimBoard(const std::string &serialNumber)
{
    const std::lock_guard lock(GuardMutex);
    if (BoardGuard && ClaimedBoard == serialNumber)
        return true;
    auto guard = std::make_unique<platform::InstanceGuard>(boardGuardName(serialNumber),
                                                           platform::InstanceGuard::Requests::Taken);
    if (!guard->held())
        return !guard->alreadyExisted(); // a guard that cannot be made keeps no copy out
    BoardGuard = std::move(guard);
    ClaimedBoard = serialNumber;
    return true;
}

bool boardInUseElsewhere(const std::string &serialNumber)
{
    const std::lock_guard lock(GuardMutex);
    if (BoardGuard && ClaimedBoard == serialNumber)
        return false;
    return platform::InstanceGuard::taken(boardGuardName(serialNumber));
}

void releaseBoard()
{
    const std::lock_guard lock(GuardMutex);
    BoardGuard.reset();
    ClaimedBoard.clear();
}

bool askDrivingCopyToRaise(const std::string &serialNumber)
{
    return platform::InstanceGuard::ask(boardGuardName(serialNumber), kRaise);
}

bool raiseAsked()
{
    const std::lock_guard lock(GuardMutex);
    if (!BoardGuard)
        return false;
    const std::vector<std::string> requests = BoardGuard->takeRequests();
    return std::find(requests.begin(), requests.end(), kRaise) != requests.end();
}

void resetBoardGuard()
{
    releaseBoard();
    RequestedBoard.clear();
}
