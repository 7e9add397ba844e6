// The owner of a loopback client's socket, read from the kernel's socket
// tables as they stand: the v4 table, the v6 table with native IPv6 ends, and
// the v6 table with IPv4 ends mapped into it (a dual-stack socket).
#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "remote/socket_owner.h"

namespace
{

using remote::SocketEnd;

// The IPv4 address is expected in the last four of the end's 16 bytes, since hexOf starts at byte
// 12 for a v4 table.
SocketEnd v4(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint16_t port)
{
    return remote::ipv4End({a, b, c, d}, port);
}

// Qt parses the text and returns the address as 16 bytes in network order. The copy takes its
// length from the end's own array, so that array must not be larger than those 16 bytes.
SocketEnd v6(const char *text, uint16_t port)
{
    const Q_IPV6ADDR bytes = QHostAddress(QString::fromLatin1(text)).toIPv6Address();
    SocketEnd end;
    std::memcpy(end.address.data(), &bytes, end.address.size());
    end.port = port;
    return end;
}

// The kernel writes an address's 32-bit words in the machine's byte order.
std::string hexOf(const SocketEnd &end, bool asV4)
{
    std::string text;
    char word[9];
    for (size_t i = asV4 ? 12 : 0; i < 16; i += 4) {
        uint32_t value = 0;
        // Copying avoids reading a byte array through an integer pointer, which alignment and
        // aliasing rules forbid.
        std::memcpy(&value, end.address.data() + i, 4);
        std::snprintf(word, sizeof word, "%08X", value);
        text += word;
    }
    // The port is printed as a plain number, 5025 as :13A1. The buffer holds the colon, four
    // digits and the terminator, enough for any 16-bit port.
    char port[6];
    std::snprintf(port, sizeof port, ":%04X", end.port);
    return text + port;
}

// One established entry (state 01) in the kernel's column order. The listener's line gets the same
// state here, so a lookup has to tell it from the client's by the two ends. The uid is the field
// the tests look for; the inode only follows the slot.
std::string line(int slot, const SocketEnd &local, const SocketEnd &remote, bool asV4, uid_t uid)
{
    return "  " + std::to_string(slot) + ": " + hexOf(local, asV4) + " " + hexOf(remote, asV4) +
           " 01 00000000:00000000 00:00000000 00000000 " + std::to_string(uid) + "        0 " +
           std::to_string(40000 + slot) + " 1 0000000000000000 20 4 30 10 -1\n";
}

// The header ends with its own newline, so an entry appended to it starts a fresh line.
constexpr const char kV4Header[] =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   "
    "uid  timeout inode\n";
constexpr const char kV6Header[] =
    "  sl  local_address                         remote_address                        "
    "st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n";

TEST(SocketOwner, TheClientsEntryIsFoundByBothEndsInEveryFormOfTable)
{
    const SocketEnd server4 = v4(127, 0, 0, 1, 5025);
    const SocketEnd client4 = v4(127, 0, 0, 1, 41234);
    const SocketEnd server6 = v6("::1", 5025);
    const SocketEnd client6 = v6("::1", 41234);
    const SocketEnd listening4 = v4(127, 0, 0, 1, 5025);
    const SocketEnd anywhere4 = v4(0, 0, 0, 0, 0);
    // A connection over loopback appears twice, once from each side, and only the entry whose
    // local end is the client names the client's owner. In the first case that is uid 65534, not
    // the 1000 of the two server entries. No match and an unusable line both give no owner, while
    // a bad line must not hide a good one after it.
    const struct {
        const char *what;
        std::string table;
        SocketEnd client, server;
        std::optional<uid_t> owner;
    } cases[] = {
        {"v4: the client's entry, beside the listener and our end of the connection",
         kV4Header + line(0, listening4, anywhere4, true, 1000) + line(1, server4, client4, true, 1000) +
             line(2, client4, server4, true, 65534),
         client4, server4, 65534},
        {"v4: another address of the loopback",
         kV4Header + line(0, v4(127, 0, 0, 2, 41234), server4, true, 0), v4(127, 0, 0, 2, 41234), server4, 0},
        {"v6", kV6Header + line(0, server6, client6, false, 1000) + line(1, client6, server6, false, 1001),
         client6, server6, 1001},
        {"v6 table, v4 ends mapped", kV6Header + line(0, client4, server4, false, 33), client4, server4, 33},
        {"another port of the same client", kV4Header + line(0, v4(127, 0, 0, 1, 41235), server4, true, 1),
         client4, server4, std::nullopt},
        {"a connection of the client to another server",
         kV4Header + line(0, client4, v4(127, 0, 0, 1, 5026), true, 1), client4, server4, std::nullopt},
        {"our own end only", kV4Header + line(0, server4, client4, true, 1), client4, server4, std::nullopt},
        {"a v6 entry looked for by v4 ends", kV6Header + line(0, client6, server6, false, 1), client4,
         server4, std::nullopt},
        {"the header only", kV4Header, client4, server4, std::nullopt},
        {"an empty table", "", client4, server4, std::nullopt},
        {"a line cut short", "   0: " + hexOf(client4, true) + " " + hexOf(server4, true) + " 01\n", client4,
         server4, std::nullopt},
        {"a uid that is not a number",
         "   0: " + hexOf(client4, true) + " " + hexOf(server4, true) + " 01 0:0 00:0 0 x1000 0 1\n", client4,
         server4, std::nullopt},
        {"an address of the wrong length", "   0: 0100007F0:A112 0100007F:13A1 01 0:0 00:0 0 1000 0 1\n",
         v4(127, 0, 0, 1, 0xA112), server4, std::nullopt},
        {"a malformed line before the entry", "garbage\n\n" + line(0, client4, server4, true, 7), client4,
         server4, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The ends go in as client, then server; swapped, the first case would yield the server's
        // uid.
        EXPECT_EQ(remote::ownerInSocketTable(c.table, c.client, c.server), c.owner);
    }
}

TEST(SocketOwner, LoopbackAddressesAreKnownInEveryForm)
{
    EXPECT_TRUE(remote::isLoopback(v4(127, 0, 0, 1, 1)));
    EXPECT_TRUE(remote::isLoopback(v4(127, 8, 9, 10, 1)));
    EXPECT_TRUE(remote::isLoopback(v6("::1", 1)));
    EXPECT_TRUE(remote::isLoopback(v6("::ffff:127.0.0.1", 1)));
    EXPECT_FALSE(remote::isLoopback(v4(10, 0, 0, 1, 1)));
    EXPECT_FALSE(remote::isLoopback(v4(128, 0, 0, 1, 1)));
    EXPECT_FALSE(remote::isLoopback(v6("::2", 1)));
    EXPECT_FALSE(remote::isLoopback(v6("fe80::1", 1)));
    EXPECT_FALSE(remote::isLoopback(v6("::127.0.0.1", 1))) << "an IPv4-compatible address is not mapped";
}

// A real connection on this machine, found in the kernel's own tables.
TEST(SocketOwner, AConnectionOfThisProcessIsFoundAsItsUsers)
{
    QTcpServer server;
    // With no port given the system picks a free one, so parallel runs do not collide.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    // The kernel completes the handshake for a listening socket, so the server needs no event loop
    // or accept. The client's local port is read only after this, once it is bound.
    ASSERT_TRUE(client.waitForConnected(5000));
    const SocketEnd clientEnd = v4(127, 0, 0, 1, client.localPort());
    const SocketEnd serverEnd = v4(127, 0, 0, 1, server.serverPort());
    const remote::SocketOwner owner = remote::ownerOfClient(clientEnd, serverEnd);
    // The test is skipped only if no owner was found and the table is unreadable. With a readable
    // table a missing owner is a failure, reported by the assertion that follows.
    if (!owner.uid && access("/proc/net/tcp", R_OK) != 0)
        GTEST_SKIP() << "the kernel's socket table cannot be read here: " << owner.problem;
    ASSERT_TRUE(owner.uid) << owner.problem;
    EXPECT_EQ(*owner.uid, geteuid());

    // The client's end is replaced by port 1, which this connection does not use, so the lookup
    // must fail and say why.
    const remote::SocketOwner nobody = remote::ownerOfClient(v4(127, 0, 0, 1, 1), serverEnd);
    EXPECT_FALSE(nobody.uid);
    EXPECT_FALSE(nobody.problem.empty());
}

} // namespace
