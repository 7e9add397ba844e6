// What the two ends of the link hand each other: the user-interface thread a
// batch of transfers, the link thread an outcome. Each is moved over whole,
// never shared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/d2xx/ftd2xx.h"
#include "src/link/device_handle.h"

namespace usblink
{

struct Transfer {
    enum Kind : uint8_t { Write, ReadPins, Wait } kind;
    bool live;          // queued while the panels knew of a usable link
    uint32_t offset;    // Write: where its bytes start in the batch
    uint32_t count;     // Write: how many
    double seconds = 0; // Wait
};

// The pin reads of a batch: what each returned, and whether it ran on an open
// link and succeeded (1) or could not run (0, its pins then kNoLinkPins).
struct PinReads {
    std::vector<uint8_t> pins;
    std::vector<uint8_t> succeeded;
};

// Pin reads of a batch go back to the user-interface thread together: each
// request gets them all and the index of its first one.
struct PinReadRequest {
    size_t first;
    std::function<void(const PinReads &reads, size_t first)> done;
};

struct TransferBatch {
    std::vector<Transfer> transfers;
    std::vector<uint8_t> bytes;
    std::vector<PinReadRequest> reads;
    size_t pinReads = 0;
    uint32_t targets = 0; // what the batch loads, for the supersede rule
    int control = 0;      // the control whose apply it is; 0 for none
};

// The pins read back where no transfer could run (the idle line's all ones).
constexpr int kNoLinkPins = 255;

struct BoardIdentity {
    std::string description;
    std::string serialNumber;
};

// One listed device and whether another copy of the program drives it.
struct ListedDevice {
    FT_DEVICE_LIST_INFO_NODE node;
    bool inUseElsewhere;
};

struct OpenOutcome {
    int opened = 0;
    std::optional<int> chipVariant; // the chip the chosen board carries, where it tells
    bool configured = false;
    FT_HANDLE handle = kNoDevice;
    bool failed = false;          // the link stands failed after the open
    bool linkFailed = false;      // the open's own write failed
    std::string claimedElsewhere; // the serial number of a board another program holds the chip of
    BoardIdentity board;
    std::vector<FT_DEVICE_LIST_INFO_NODE> devices;
};

struct CheckOutcome {
    int listed = 0;     // the board this copy asks for is listed and free
    int openListed = 0; // the list still holds the board this copy has open
    std::vector<FT_DEVICE_LIST_INFO_NODE> devices;
};

struct BatchOutcome {
    PinReads reads;
    bool linkFailed = false; // a transfer of this batch failed: nothing more goes out until an open
};

} // namespace usblink
