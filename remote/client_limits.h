// What one client of the remote interface may make the program hold, and
// for how long.
#pragma once

#include <chrono>
#include <cstddef>

namespace remote
{

struct ClientLimits {
    // Clients served at once; one more is refused as it connects.
    size_t maxClients = 8;
    // Answers written and not yet taken by the client's connection: beyond
    // this the client is let go.
    size_t maxHeldAnswerBytes = size_t{1} << 20;
    // Lines received and not yet run (their text and their bookkeeping):
    // at this the socket is no longer read until lines have run, so the
    // sender waits, as on any full connection. A few thousand lines: a
    // query behind them waits no longer than they take to run.
    size_t maxPendingLineBytes = size_t{64} << 10;
    // A client that ends no line for this long while none of its lines
    // waits is let go, however many bytes of an unended line it sends;
    // zero keeps it for ever.
    std::chrono::milliseconds idleTimeout = std::chrono::minutes(10);
    // Lines run for about this long at a time; then the event loop has its
    // turn before the next slice.
    std::chrono::microseconds slice = std::chrono::milliseconds(5);
};

} // namespace remote
