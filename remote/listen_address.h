// Where the remote interface listens: "[ADDRESS:]PORT", the address an IPv4
// or bracketed IPv6 literal or "localhost", the loopback when left out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace remote
{

struct ListenAddress {
    std::string host; // an IP literal
    uint16_t port = 0;
    bool operator==(const ListenAddress &) const = default;
};

constexpr const char *kLoopback = "127.0.0.1";

// Nothing when the text is not of that form (the address is checked when
// the interface starts listening).
std::optional<ListenAddress> parseListenAddress(std::string_view text);

} // namespace remote
