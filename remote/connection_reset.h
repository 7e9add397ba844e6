// Whether a TCP connection has been reset: the client aborted it (or its
// kernel refused an answer to a client that had closed), as the
// connection's own state says, even while its socket is not read. A client
// that has only closed its sending side has not reset it.
#pragma once

namespace remote
{

// False also for a descriptor that is not a TCP socket: its reset shows when
// it is read.
bool connectionWasReset(int descriptor);

} // namespace remote
