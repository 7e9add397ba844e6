/*
 * Gathers writes, waits and pin reads into one batch while scopes are open, and submits it as a
 * job when the outermost scope ends. Jobs carry their data with them and never touch Client;
 * results return through usblink::complete, whose callbacks update Client and then call whoever
 * asked. Opening, checking and listing take the same route without a batch. The depth count ties
 * it together, so each begin needs its end.
 */
#include "src/link/link_client.h"

#include <memory>

#include "src/link/link_end.h"
#include "src/link_thread.h"
#include "src/lowlevel.h"

namespace usblink
{
namespace
{

struct LinkClient {
    int depth = 0;       // scopes open
    TransferBatch batch; // what they queued so far
    BoardIdentity openedBoard;
    std::string claimedElsewhere; // the board the last opening found another program's
    std::vector<FT_DEVICE_LIST_INFO_NODE> devices;
    bool failed = false;
    void (*failureHandler)() = nullptr;
};
LinkClient Client;

void reportLinkFailure()
{
    // Stays set until an opening that configures a board is adopted, or until the reset.
    Client.failed = true;
    // Pending pin states are dropped, as they were meant for the link that has just failed.
    OutputQueue.count = 0;
    if (Client.failureHandler)
        Client.failureHandler();
}

// About one USB frame a transfer, and the waits' own length.
usblink::Cost expectedLinkTime(const TransferBatch &batch)
{
    double milliseconds = 0;
    for (const Transfer &transfer : batch.transfers)
        milliseconds += transfer.kind == Transfer::Wait ? transfer.seconds * 1000.0 : 1.0;
    // Two writes and a wait of 0.02 s cost 1 + 1 + 20 = 22; adding 0.5 rounds to the nearest
    // millisecond.
    return static_cast<usblink::Cost>(milliseconds + 0.5);
}

void submitBatch()
{
    // The batch is taken out and replaced before anything else, so the next scope starts with no
    // targets, control or reads left over, even when there was nothing to send.
    TransferBatch batch = std::move(Client.batch);
    Client.batch = {};
    if (batch.transfers.empty())
        return;
    // A batch whose pins are read back is never dropped: someone waits for them.
    const usblink::Supersede supersede{batch.reads.empty() ? batch.control : 0, batch.targets};
    // Cost and supersede rule are read from the batch before it is moved into the job.
    const usblink::Cost cost = expectedLinkTime(batch);
    // The shared pointer lets the job move the reads out of the batch, although the lambda's own
    // captures are const.
    usblink::submit(
        [batch = std::make_shared<TransferBatch>(std::move(batch))] {
            BatchOutcome outcome = runBatch(*batch);
            // Posted ahead of the read completions, so the failure handler comes before the
            // callbacks of this batch's reads.
            if (outcome.linkFailed)
                usblink::complete(reportLinkFailure);
            if (batch->reads.empty())
                return;
            usblink::complete([requests = std::move(batch->reads), reads = std::move(outcome.reads)] {
                for (const PinReadRequest &request : requests)
                    request.done(reads, request.first);
            });
        },
        supersede, cost);
}

void closeScope()
{
    if (--Client.depth == 0)
        submitBatch();
}

void adoptOpenOutcome(const OpenOutcome &outcome)
{
    // The list, the claimed board and the handle are taken from every outcome. The board's
    // identity and the failed flag change only when a board was configured, so an unsuccessful
    // attempt does not clear an earlier failure.
    Client.devices = outcome.devices;
    Client.claimedElsewhere = outcome.claimedElsewhere;
    DeviceHandle = outcome.handle;
    if (!outcome.configured)
        return;
    Client.openedBoard = outcome.board;
    Client.failed = outcome.failed;
    OutputQueue.count = 0;
}

} // namespace

BatchScope::BatchScope(uint32_t targets)
{
    ++Client.depth;
    Client.batch.targets |= targets;
}

BatchScope::~BatchScope()
{
    closeScope();
}

void beginControlApply(int control)
{
    // Only an outermost apply names the control. One begun inside another scope joins that scope's
    // batch and leaves its control as it was.
    if (Client.depth++ == 0)
        Client.batch.control = control;
}

void endControlApply()
{
    closeScope();
}

bool batchOpen()
{
    return Client.depth > 0;
}

void queueWrite(const uint8_t *bytes, int count)
{
    // Transfers keep offsets, not pointers, because the byte vector may move as it grows. With 3
    // bytes queued, a write of 2 gets offset 3 and count 2.
    const auto offset = static_cast<uint32_t>(Client.batch.bytes.size());
    Client.batch.bytes.insert(Client.batch.bytes.end(), bytes, bytes + count);
    Client.batch.transfers.push_back({Transfer::Write, true, offset, static_cast<uint32_t>(count)});
}

void queueWait(double seconds)
{
    Client.batch.transfers.push_back({Transfer::Wait, false, 0, 0, seconds});
}

size_t queuePinRead(bool live)
{
    Client.batch.transfers.push_back({Transfer::ReadPins, live, 0, 0});
    // Gives the count before this read, which is its index: runBatch stores one value for each
    // queued read, in order, even when the link is down.
    return Client.batch.pinReads++;
}

void whenPinsRead(PinReadRequest request)
{
    Client.batch.reads.push_back(std::move(request));
}

void requestOpen(uint8_t pinState, const std::string &request,
                 std::function<void(int opened, std::optional<int> chipVariant)> done)
{
    usblink::submit([done = std::move(done), pinState, request] {
        const OpenOutcome outcome = openBoard(pinState, request);
        if (outcome.linkFailed)
            usblink::complete(reportLinkFailure);
        usblink::complete([done, outcome] {
            // Adopted first, so that done already sees the new handle, board and list.
            adoptOpenOutcome(outcome);
            done(outcome.opened, outcome.chipVariant);
        });
    });
}

void requestCheck(const std::string &request, std::function<void(int listed, int openListed)> done)
{
    usblink::submit([done = std::move(done), request] {
        CheckOutcome outcome = checkBoard(request);
        usblink::complete([done, outcome = std::move(outcome)] {
            Client.devices = outcome.devices;
            done(outcome.listed, outcome.openListed);
        });
    });
}

void requestDeviceList(std::function<void(const std::vector<ListedDevice> &devices)> done)
{
    usblink::submit([done = std::move(done)] {
        std::vector<ListedDevice> devices = listDevices();
        usblink::complete([done, devices = std::move(devices)] {
            Client.devices.clear();
            // Only the nodes are kept here; whether another copy drives a board reaches done
            // alone.
            for (const ListedDevice &device : devices)
                Client.devices.push_back(device.node);
            done(devices);
        });
    });
}

void requestForget()
{
    // This thread's handle is cleared at once, the link thread's when the job runs.
    DeviceHandle = nullptr;
    usblink::submit(forgetHandle);
}

const BoardIdentity &openedBoard()
{
    return Client.openedBoard;
}
const std::string &boardClaimedElsewhere()
{
    return Client.claimedElsewhere;
}
const std::vector<FT_DEVICE_LIST_INFO_NODE> &listedDevices()
{
    return Client.devices;
}
bool linkFailed()
{
    return Client.failed;
}
void setFailureHandler(void (*handler)())
{
    Client.failureHandler = handler;
}

void resetLinkClient()
{
    // Also clears the failure handler and the depth, so no scope may be open: its end would take
    // the depth to -1.
    Client = {};
}

} // namespace usblink
