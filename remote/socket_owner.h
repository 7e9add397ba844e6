// Which local user a TCP connection's other end belongs to, from the kernel's
// socket tables (/proc/net/tcp and /proc/net/tcp6): the entry whose local end
// is the client's end and whose remote end is ours holds, in its uid column,
// the user who made the client's socket.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace remote
{

// One end of a TCP connection; an IPv4 address is held as IPv6 holds it
// (::ffff:a.b.c.d), so that the two tables compare alike.
struct SocketEnd {
    std::array<uint8_t, 16> address{};
    uint16_t port = 0;

    bool operator==(const SocketEnd &) const = default;
};

// The end at an IPv4 address, given as its four bytes in network order.
SocketEnd ipv4End(const std::array<uint8_t, 4> &address, uint16_t port);
// Whether the address is a loopback one: 127.0.0.0/8 (also as ::ffff:127.x.y.z) or ::1.
bool isLoopback(const SocketEnd &end);

// The uid of the entry of a socket table's text whose local end is local and
// whose remote end is remote; nullopt when there is none.
std::optional<uid_t> ownerInSocketTable(std::string_view table, const SocketEnd &local,
                                        const SocketEnd &remote);

// The owner of the client's socket, found in this machine's socket tables,
// each read up to kMaxSocketTableBytes; or why it could not be found.
struct SocketOwner {
    std::optional<uid_t> uid;
    std::string problem; // when there is no uid
};
constexpr size_t kMaxSocketTableBytes = size_t{8} << 20;
SocketOwner ownerOfClient(const SocketEnd &client, const SocketEnd &server);

} // namespace remote
