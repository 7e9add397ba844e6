#include "tests/usb_emulation/usb_frames.h"

#include <algorithm>

namespace usbemu
{

Nanoseconds usbNow()
{
    return std::chrono::steady_clock::now().time_since_epoch();
}

int64_t frameOf(Nanoseconds time)
{
    return time / kFrameLength;
}

Nanoseconds frameStart(int64_t frame)
{
    return frame * kFrameLength;
}

Nanoseconds frameBoundaryAfter(Nanoseconds time)
{
    return frameStart(frameOf(time) + 1);
}

int bulkPackets(uint32_t length)
{
    return std::max<int>(1, static_cast<int>((length + kBulkPacketSize - 1) / kBulkPacketSize));
}

Nanoseconds FrameScheduler::schedule(Nanoseconds submitted, int transactions)
{
    int64_t frame = frameOf(submitted);
    int taken = 0;
    if (frame <= lastFrame_) {
        frame = lastFrame_;
        taken = takenInLastFrame_;
    }
    for (int left = transactions;;) {
        const int now = std::min(left, kTransactionsPerFrame - taken);
        left -= now;
        taken += now;
        if (left == 0)
            break;
        ++frame;
        taken = 0;
    }
    lastFrame_ = frame;
    takenInLastFrame_ = taken;
    return frameStart(frame + 1);
}

} // namespace usbemu
