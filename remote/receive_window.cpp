#include "remote/receive_window.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace remote
{
namespace
{

// The kernel doubles it for its bookkeeping.
constexpr int kReceiveBufferBytes = 16 * 1024;
// Ethernet's: what a client across a network is offered anyway.
constexpr int kSegmentBytes = 1460;

} // namespace

void keepClientBacklogShort(int listeningDescriptor)
{
    ::setsockopt(listeningDescriptor, SOL_SOCKET, SO_RCVBUF, &kReceiveBufferBytes,
                 sizeof kReceiveBufferBytes);
    ::setsockopt(listeningDescriptor, IPPROTO_TCP, TCP_MAXSEG, &kSegmentBytes, sizeof kSegmentBytes);
}

} // namespace remote
