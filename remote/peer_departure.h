// Whether the client at the other end of a TCP connection has left: it has
// closed its end or reset the connection, as the connection's own state
// says, even while the bytes it sent before are still unread.
#pragma once

namespace remote
{

// False only for a connection that is still established both ways.
bool peerHasLeft(long long descriptor);

} // namespace remote
