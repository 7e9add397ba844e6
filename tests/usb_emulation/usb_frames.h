// Time on a full-speed USB bus as the host controller keeps it: 1 ms frames,
// each opened by a start-of-frame packet, and a frame's share of bulk and
// control transactions. A transfer submitted during a frame goes on the bus
// in that frame and, when it fits, completes at its end: the next frame
// boundary after the submission. Times are the steady clock's.
#pragma once

#include <chrono>
#include <cstdint>

namespace usbemu
{

using Nanoseconds = std::chrono::nanoseconds;

// The emulator's clock: the steady clock, from its epoch.
Nanoseconds usbNow();

constexpr Nanoseconds kFrameLength = std::chrono::milliseconds(1);

// Bulk transactions of 64 bytes (the chip's bulk packet size) a full-speed
// frame holds at most: 19, by the USB 2.0 standard's table of
// full-speed non-isochronous transaction limits (section 5.8.4, Table 5-10).
// A control transfer takes one of these slots.
constexpr int kTransactionsPerFrame = 19;
constexpr uint32_t kBulkPacketSize = 64;

// The frame in progress at `time`, numbered from the clock's epoch.
int64_t frameOf(Nanoseconds time);
Nanoseconds frameStart(int64_t frame);
// The first frame boundary strictly after `time`.
Nanoseconds frameBoundaryAfter(Nanoseconds time);
// The 64-byte packets a bulk transfer of `length` bytes takes (at least one).
int bulkPackets(uint32_t length);

// One bus, first in first out: each transfer takes its transactions from
// the frame in progress at its submission, or after those of the transfers
// before it, and completes at the end of the frame holding its last one.
class FrameScheduler
{
  public:
    // The completion time of a transfer of `transactions` submitted at `submitted`.
    Nanoseconds schedule(Nanoseconds submitted, int transactions);

  private:
    int64_t lastFrame_ = -1; // the frame holding the last transaction scheduled
    int takenInLastFrame_ = 0;
};

} // namespace usbemu
