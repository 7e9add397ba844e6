#include "remote/listen_address.h"

#include <charconv>

namespace remote
{
namespace
{

std::optional<uint16_t> parsePort(std::string_view text)
{
    unsigned port = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (text.empty() || problem != std::errc() || end != text.data() + text.size() || port > 65535)
        return std::nullopt;
    return static_cast<uint16_t>(port);
}

} // namespace

std::optional<ListenAddress> parseListenAddress(std::string_view text)
{
    const size_t colon = text.rfind(':');
    const auto port = parsePort(colon == std::string_view::npos ? text : text.substr(colon + 1));
    if (!port)
        return std::nullopt;
    if (colon == std::string_view::npos)
        return ListenAddress{kLoopback, *port};
    std::string_view host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    if (host.empty())
        return std::nullopt;
    if (host == "localhost")
        return ListenAddress{kLoopback, *port};
    return ListenAddress{std::string(host), *port};
}

} // namespace remote
