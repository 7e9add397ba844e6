/*
 * Turns the instrument's identity and the listening address into the values the Avahi announcement
 * is made from. Texts are cut to the lengths DNS-SD allows, and the address is matched against
 * this machine's interfaces to find where to announce.
 */
#include "remote/dns_sd_record.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <avahi-common/address.h>

namespace remote
{
namespace
{

// The name is shown to people by every browser: printable ASCII only.
std::string serviceName(const InstrumentIdentity &identity)
{
    std::string name = identity.model + " " + identity.serialNumber;
    for (char &c : name)
        if (c < ' ' || c > '~')
            c = '?';
    if (name.size() > kLongestServiceName)
        name.resize(kLongestServiceName);
    return name;
}

std::string txtString(const std::string &key, const std::string &value)
{
    std::string text = key + "=" + value;
    // The cut counts the key and the equals sign: "Model=" takes 6 bytes and leaves 249 for the
    // value.
    if (text.size() > kLongestTxtString)
        text.resize(kLongestTxtString);
    return text;
}

int interfaceHolding(const QHostAddress &address)
{
    // Strict comparison keeps an IPv4 address from matching its IPv6-mapped form. The first
    // interface with the address wins; if none has it, the result means every interface.
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry &entry : interface.addressEntries())
            if (entry.ip().isEqual(address, QHostAddress::StrictConversion))
                return interface.index();
    return AVAHI_IF_UNSPEC;
}

} // namespace

ServiceRecord serviceRecordFor(const InstrumentIdentity &identity)
{
    // The strings keep a fixed order because two records are compared element by element, and an
    // unchanged identity must compare equal.
    return {serviceName(identity),
            {"txtvers=1", txtString("Manufacturer", identity.manufacturer),
             txtString("Model", identity.model), txtString("SerialNumber", identity.serialNumber),
             txtString("FirmwareVersion", identity.firmwareVersion)}};
}

AnnouncedPort announcedPortOf(const std::string &host, uint16_t port)
{
    const QHostAddress address(QString::fromStdString(host));
    // The any-addresses are settled first, as they stand for all interfaces and are not looked up
    // on one.
    if (address == QHostAddress(QHostAddress::AnyIPv4))
        return {AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, port};
    if (address == QHostAddress(QHostAddress::AnyIPv6))
        return {AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, port};
    const int protocol =
        address.protocol() == QAbstractSocket::IPv6Protocol ? AVAHI_PROTO_INET6 : AVAHI_PROTO_INET;
    return {interfaceHolding(address), protocol, port};
}

} // namespace remote
