// What the program announces by DNS-SD for its remote port: a raw SCPI socket
// service named after the board, with the identity *IDN? gives in its TXT
// record, on the interfaces and address family the port listens on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "remote/instrument_identity.h"

namespace remote
{

constexpr const char *kScpiRawService = "_scpi-raw._tcp";
// A DNS-SD instance name is one DNS label.
constexpr std::size_t kLongestServiceName = 63;
// One string of a TXT record is at most this long, its key included.
constexpr std::size_t kLongestTxtString = 255;

struct ServiceRecord {
    std::string name;             // "VORX_4270-EV A1"
    std::vector<std::string> txt; // "txtvers=1", "Manufacturer=VORXLABS", ...
    bool operator==(const ServiceRecord &) const = default;
};

ServiceRecord serviceRecordFor(const InstrumentIdentity &identity);

// Where the service is announced, as Avahi takes it.
struct AnnouncedPort {
    int interfaceIndex; // AVAHI_IF_UNSPEC: every interface
    int protocol;       // AVAHI_PROTO_INET, AVAHI_PROTO_INET6 or AVAHI_PROTO_UNSPEC (both)
    uint16_t port;
    bool operator==(const AnnouncedPort &) const = default;
};

// The any-addresses are announced on every interface (0.0.0.0 over IPv4
// only, :: over both); any other address on the one interface that holds it,
// in its own family, so that nobody is sent to an address the port does not
// listen on.
AnnouncedPort announcedPortOf(const std::string &host, uint16_t port);

} // namespace remote
