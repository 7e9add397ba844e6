/*
 * Reads the kernel's TCP tables as text and picks out the uid of the socket at a connection's far
 * end. ownerOfClient loads one table at a time into a string, ownerInSocketTable walks its lines,
 * and ownerOnLine compares both ends before it trusts the uid column. Addresses from either table
 * are brought to the same 16-byte form, so one equality test serves both. The first matching line
 * ends the search, and a table that cannot be read ends it with a problem instead.
 */
#include "remote/socket_owner.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace remote
{
namespace
{

constexpr const char *kSocketTables[] = {"/proc/net/tcp", "/proc/net/tcp6"};
constexpr size_t kLocalColumn = 1;
constexpr size_t kRemoteColumn = 2;
// Columns count from zero, and column 0 is the entry's number. The uid is the last one needed, so
// splitColumns is asked for kUidColumn + 1 columns.
constexpr size_t kUidColumn = 7;

template <typename Number> std::optional<Number> hexNumber(std::string_view text)
{
    Number value = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // from_chars stops without an error at the first character that is no digit, so the end must
    // be checked too: "1F90" gives 8080, while "1F9x" is refused. A value too large for Number is
    // reported through problem.
    if (text.empty() || problem != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The kernel writes each 32-bit word of an address as the number its bytes
// make in the machine's own order.
bool takeWord(std::string_view hex, uint8_t *bytes)
{
    const auto word = hexNumber<uint32_t>(hex);
    if (!word)
        return false;
    // Copying the number's memory undoes the kernel's formatting on either byte order. On a
    // little-endian machine "0100007F" is 0x0100007F, which lies in memory as 7F 00 00 01, that is
    // 127.0.0.1.
    std::memcpy(bytes, &*word, sizeof *word);
    return true;
}

// "0100007F:1F90" (IPv4) or 32 hexadecimal digits and the port (IPv6).
std::optional<SocketEnd> parseEnd(std::string_view text)
{
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::string_view address = text.substr(0, colon);
    const auto port = hexNumber<uint16_t>(text.substr(colon + 1));
    if (!port)
        return std::nullopt;
    SocketEnd end;
    end.port = *port;
    if (address.size() == 8) {
        std::array<uint8_t, 4> v4{};
        if (!takeWord(address, v4.data()))
            return std::nullopt;
        return ipv4End(v4, *port);
    }
    if (address.size() != 32)
        return std::nullopt;
    // Each group of eight digits fills four bytes: word 3 takes digits 24 to 31 and fills bytes 12
    // to 15.
    for (size_t word = 0; word < 4; ++word)
        if (!takeWord(address.substr(word * 8, 8), end.address.data() + word * 4))
            return std::nullopt;
    return end;
}

// The whitespace-separated columns of one line, as many as are wanted.
size_t splitColumns(std::string_view line, std::string_view *columns, size_t wanted)
{
    size_t count = 0;
    size_t position = 0;
    while (count < wanted) {
        const size_t start = line.find_first_not_of(" \t", position);
        if (start == std::string_view::npos)
            break;
        // The last column may run to the end of the line, where find_first_of gives npos; min
        // turns that into the line's length, and the next search then ends the loop.
        const size_t end = std::min(line.find_first_of(" \t", start), line.size());
        columns[count++] = line.substr(start, end - start);
        position = end;
    }
    return count;
}

std::optional<uid_t> ownerOnLine(std::string_view line, const SocketEnd &local, const SocketEnd &remote)
{
    std::string_view columns[kUidColumn + 1];
    if (splitColumns(line, columns, kUidColumn + 1) != kUidColumn + 1)
        return std::nullopt;
    // An end that does not parse is an empty optional, which equals no SocketEnd. The table's
    // heading line drops out here, since its "local_address" has no colon.
    if (parseEnd(columns[kLocalColumn]) != local || parseEnd(columns[kRemoteColumn]) != remote)
        return std::nullopt;
    uid_t uid = 0;
    const std::string_view text = columns[kUidColumn];
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), uid);
    if (problem != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return uid;
}

// The whole table, or false with *problem when it cannot be read or is
// larger than the bound.
bool readTable(const char *path, std::string *text, std::string *problem)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *problem = std::string(path) + ": " + std::strerror(errno);
        return false;
    }
    // The extra byte tells a table of exactly the bound, which is accepted, from a larger one,
    // which fills it and is refused.
    text->resize(kMaxSocketTableBytes + 1);
    size_t done = 0;
    ssize_t count = 0;
    while (done <= kMaxSocketTableBytes &&
           (count = ::read(fd, text->data() + done, kMaxSocketTableBytes + 1 - done)) != 0) {
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            break;
        done += static_cast<size_t>(count);
    }
    // errno is taken before close, which may overwrite it.
    const int failure = count < 0 ? errno : 0;
    ::close(fd);
    text->resize(done);
    if (failure)
        *problem = std::string(path) + ": " + std::strerror(failure);
    else if (done > kMaxSocketTableBytes)
        *problem =
            std::string(path) + " holds more than " + std::to_string(kMaxSocketTableBytes >> 20) + " MiB";
    // Success is judged by *problem alone, so the caller must pass it in empty.
    return problem->empty();
}

} // namespace

SocketEnd ipv4End(const std::array<uint8_t, 4> &address, uint16_t port)
{
    SocketEnd end;
    end.address[10] = 0xff;
    end.address[11] = 0xff;
    std::memcpy(end.address.data() + 12, address.data(), address.size());
    end.port = port;
    return end;
}

bool isLoopback(const SocketEnd &end)
{
    static constexpr std::array<uint8_t, 16> kIpv6Loopback = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    static constexpr std::array<uint8_t, 12> kMappedPrefix = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    const bool mapped = std::equal(kMappedPrefix.begin(), kMappedPrefix.end(), end.address.begin());
    return end.address == kIpv6Loopback || (mapped && end.address[12] == 127);
}

std::optional<uid_t> ownerInSocketTable(std::string_view table, const SocketEnd &local,
                                        const SocketEnd &remote)
{
    size_t start = 0;
    while (start < table.size()) {
        const size_t end = std::min(table.find('\n', start), table.size());
        if (const auto uid = ownerOnLine(table.substr(start, end - start), local, remote))
            return uid;
        // Without a final newline, end is the table's size, so start passes it and the loop ends.
        start = end + 1;
    }
    return std::nullopt;
}

SocketOwner ownerOfClient(const SocketEnd &client, const SocketEnd &server)
{
    SocketOwner owner;
    std::string table;
    for (const char *path : kSocketTables) {
        // The client's end is sought as the local one, because the entry wanted is that of the
        // client's own socket. An IPv4 connection may stand in the second table when its socket is
        // an IPv6 one, so a miss in the first is not yet an answer.
        if (!readTable(path, &table, &owner.problem))
            return owner;
        if ((owner.uid = ownerInSocketTable(table, client, server)))
            return owner;
    }
    owner.problem = "no entry for it in the socket tables";
    return owner;
}

} // namespace remote
