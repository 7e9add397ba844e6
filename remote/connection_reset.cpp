/*
 * Reads the connection's state from the kernel with getsockopt, which takes no received bytes from
 * the socket.
 */
#include "remote/connection_reset.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace remote
{

bool connectionWasReset(int descriptor)
{
    tcp_info info{};
    socklen_t size = sizeof info;
    if (::getsockopt(descriptor, IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
        return false;
    return info.tcpi_state == TCP_CLOSE;
}

} // namespace remote
