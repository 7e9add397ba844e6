// The user-interface thread's side of the link: the batch the current frame
// or apply is filling, the supersede rule's targets, and what the panels know
// of the link (the board opened last, the device list heard last, whether the
// link has failed). Everything here runs on the user-interface thread; the
// link thread's end (link_end.h) is reached only through jobs handed to it
// and outcomes handed back. The board's handle as the panels know it is the
// link's `DeviceHandle`, and the pending pin states its `OutputQueue`
// (lowlevel.h).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "src/link/messages.h"

namespace usblink
{

// Targets a batch loads, for the rule that lets a newer apply replace an older one:
// bits 0-15 the sixteen DAC channels, then these.
constexpr uint32_t kDacSetUpTarget = 1u << 16;
constexpr uint32_t kRegisterTarget = 1u << 17;
constexpr uint32_t kLinesTarget = 1u << 18;
constexpr uint32_t kDacFrameTarget = 1u << 19;

// Everything queued inside one scope (nested scopes included) goes to the
// link as one job when the outermost one ends.
class BatchScope
{
  public:
    explicit BatchScope(uint32_t targets);
    ~BatchScope();
    BatchScope(const BatchScope &) = delete;
    BatchScope &operator=(const BatchScope &) = delete;
};
// The scope of one control's apply: a newer apply of the same control may
// replace it while it waits.
void beginControlApply(int control);
void endControlApply();
// True while a scope is open.
bool batchOpen();

// Queuing into the open batch.
void queueWrite(const uint8_t *bytes, int count);
void queueWait(double seconds);
// Queues a pin read; gives the index its value will have among the batch's reads.
size_t queuePinRead(bool live);
void whenPinsRead(PinReadRequest request);

// Questions and openings, answered on the user-interface thread.
// An open's completion learns the chip the board carries where the list tells it.
void requestOpen(uint8_t pinState, const std::string &request,
                 std::function<void(int opened, std::optional<int> chipVariant)> done);
void requestCheck(const std::string &request, std::function<void(int listed, int openListed)> done);
void requestDeviceList(std::function<void(const std::vector<ListedDevice> &devices)> done);
void requestForget();

// What the panels know of the link.
const BoardIdentity &openedBoard();
// The serial number of the board the last opening found held by another
// program (its USB interface claimed); empty when it did not.
const std::string &boardClaimedElsewhere();
const std::vector<FT_DEVICE_LIST_INFO_NODE> &listedDevices();
bool linkFailed();
// Runs once per failure of the link, before the completion of any transfer
// queued after the failed one.
void setFailureHandler(void (*handler)());

// Puts this side back to its start (the link thread idle).
void resetLinkClient();

} // namespace usblink
