/*
 * Does the USB work: it keeps the board's handle, lists devices, opens and configures a board, and
 * runs batches on it. All jobs share End, which has no lock and relies on being used by one thread
 * at a time. A failed transfer marks the link failed, after which writes and reads are skipped
 * until openBoard configures a board again. Results leave as outcome values, copied from End.
 */
#include "src/link/link_end.h"

#include <chrono>
#include <thread>

#include "src/board_choice.h"
#include "src/board_guard.h"

namespace usblink
{
namespace
{

constexpr ULONG kBaudRate = 921600;
constexpr UCHAR kDirectionMask = 0xBF; // bit 6 (ADC_DOUT) is the one input
constexpr UCHAR kAsyncBitBang = 1;

void sleepFor(double seconds)
{
    if (seconds > 0.0)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Touched only by the link thread, or while it is idle.
struct LinkEnd {
    // Two values mean no board: kNoDevice at the start and after a close, null after forgetHandle.
    // Opening closes neither of them.
    FT_HANDLE handle = kNoDevice;
    bool failed = false;
    std::vector<FT_DEVICE_LIST_INFO_NODE> devices;
    std::function<void(double)> sleep = sleepFor;
};
LinkEnd End;

bool usable()
{
    return End.handle != kNoDevice && !End.failed;
}

// Refills the device list; false, with the list empty, when it cannot be
// read or is empty.
bool readDeviceList()
{
    End.devices.clear();
    DWORD count = 0;
    if (FT_CreateDeviceInfoList(&count) != FT_OK || count == 0)
        return false;
    End.devices.assign(count, FT_DEVICE_LIST_INFO_NODE{});
    if (FT_GetDeviceInfoList(End.devices.data(), &count) != FT_OK || count == 0)
        return false;
    // The second call may report fewer devices than the first, for instance after an unplug; the
    // surplus blank nodes are cut off.
    End.devices.resize(count);
    return true;
}

// Marks the link failed; true when it was not failed before.
bool fail()
{
    // Only the first failure gives true, so a broken link is reported once and not for each later
    // transfer.
    const bool first = !End.failed;
    End.failed = true;
    return first;
}

bool write(const uint8_t *bytes, uint32_t count)
{
    DWORD written = 0;
    const FT_STATUS status = FT_Write(End.handle, const_cast<uint8_t *>(bytes), count, &written);
    // A short write counts as a failure even when the status is FT_OK.
    return status == FT_OK && written == count;
}

} // namespace

void setLinkSleep(std::function<void(double seconds)> sleep)
{
    // An empty function brings back the plain thread sleep, so that waits still have something to
    // call.
    End.sleep = sleep ? std::move(sleep) : sleepFor;
}

BatchOutcome runBatch(const TransferBatch &batch)
{
    BatchOutcome outcome;
    outcome.reads.pins.reserve(batch.pinReads);
    outcome.reads.succeeded.reserve(batch.pinReads);
    for (const Transfer &transfer : batch.transfers) {
        // Tested anew for each transfer: once one fails, the batch's later writes and reads are
        // skipped, while its waits still run.
        const bool live = transfer.live && usable();
        switch (transfer.kind) {
        case Transfer::Write:
            if (live && !write(batch.bytes.data() + transfer.offset, transfer.count))
                outcome.linkFailed |= fail();
            break;
        case Transfer::ReadPins: {
            UCHAR pins = kNoLinkPins;
            bool succeeded = live && FT_GetBitMode(End.handle, &pins) == FT_OK;
            if (live && !succeeded) {
                outcome.linkFailed |= fail();
                // The failed call may have written to the byte, so the no-link value is put back.
                pins = kNoLinkPins;
            }
            // An entry is added whether or not the read took place, which keeps the indexes given
            // by queuePinRead valid.
            outcome.reads.pins.push_back(pins);
            outcome.reads.succeeded.push_back(succeeded ? 1 : 0);
            break;
        }
        case Transfer::Wait:
            End.sleep(transfer.seconds);
            break;
        }
    }
    return outcome;
}

int boardListed(const std::string &request)
{
    return readDeviceList() && chooseBoard(End.devices, request, boardInUseElsewhere) >= 0 ? 1 : 0;
}

int openBoardListed()
{
    if (End.handle == kNoDevice || End.handle == nullptr)
        return 0;
    // The list's handle field is compared with the low 32 bits of ours: 0x7F1200345678 is looked
    // up as 0x00345678.
    const auto held = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(End.handle));
    for (const FT_DEVICE_LIST_INFO_NODE &node : End.devices)
        if ((node.Flags & FT_FLAGS_OPENED) && node.ftHandle == held)
            return 1;
    return 0;
}

CheckOutcome checkBoard(const std::string &request)
{
    CheckOutcome outcome;
    // Must come first: it refreshes the list that openBoardListed then searches.
    outcome.listed = boardListed(request);
    outcome.openListed = openBoardListed();
    outcome.devices = End.devices;
    return outcome;
}

std::vector<ListedDevice> listDevices()
{
    readDeviceList();
    std::vector<ListedDevice> devices;
    for (const FT_DEVICE_LIST_INFO_NODE &node : End.devices)
        devices.push_back({node, boardInUseElsewhere(serialNumberOf(node))});
    return devices;
}

OpenOutcome openBoard(uint8_t pinState, const std::string &request)
{
    OpenOutcome outcome;
    // Filled in early so that the returns below report the handle and failure state as they still
    // stand.
    outcome.handle = End.handle;
    outcome.failed = End.failed;
    const bool listed = readDeviceList();
    outcome.devices = End.devices;
    if (!listed)
        return outcome;
    const int found = chooseBoard(End.devices, request, boardInUseElsewhere);
    // The choice only tests guards, and another copy may take this one in the meantime, so the
    // claim decides. When it is lost, the present handle stays as it is.
    if (found < 0 || !claimBoard(serialNumberOf(End.devices[found])))
        return outcome;
    // The variant stays empty when no board was asked for by name and chooses4271 says no.
    if (chooses4271(End.devices, found, request))
        outcome.chipVariant = 1;
    else if (!request.empty())
        outcome.chipVariant = 0;
    // A stale handle may still claim the device: release it before re-opening.
    if (End.handle != kNoDevice && End.handle != nullptr) {
        FT_Close(End.handle);
        End.handle = kNoDevice;
    }
    // FT_Open takes a position in the device list, so found must come from the list just read.
    const FT_STATUS opened = FT_Open(found, &End.handle);
    outcome.handle = End.handle;
    if (opened == FT_DEVICE_NOT_OPENED)
        outcome.claimedElsewhere = serialNumberOf(End.devices[found]);
    // Each call runs only if the one before succeeded. Stopping here leaves configured false and
    // the failure mark untouched; a handle that did open is closed by the next opening.
    if (opened != FT_OK || FT_SetBaudRate(End.handle, kBaudRate) != FT_OK ||
        FT_SetBitMode(End.handle, kDirectionMask, kAsyncBitBang) != FT_OK)
        return outcome;
    const FT_DEVICE_LIST_INFO_NODE &board = End.devices[found];
    outcome.board = {descriptionOf(board), serialNumberOf(board)};
    outcome.configured = true;
    // Cleared before the first write; otherwise fail() would see an old failure and return false,
    // and a failing write would go unreported.
    End.failed = false;
    if (!write(&pinState, 1))
        outcome.linkFailed = fail();
    outcome.failed = End.failed;
    outcome.opened = End.failed ? 0 : 1;
    return outcome;
}

void forgetHandle()
{
    End.handle = nullptr;
}

void resetLinkEnd()
{
    // The sleep function is carried over the reset, while handle, failure mark and list return to
    // their start values.
    auto sleep = std::move(End.sleep);
    End = {};
    End.sleep = std::move(sleep);
}

} // namespace usblink
