// What the remote port is announced as: the service's name and TXT record
// from the identity *IDN? gives, within DNS-SD's bounds, and where it is
// announced for each address the port listens on.
#include <gtest/gtest.h>

#include <QNetworkInterface>
#include <avahi-common/address.h>
#include <string>

#include "remote/dns_sd_record.h"

namespace
{

using remote::AnnouncedPort;
using remote::InstrumentIdentity;
using remote::ServiceRecord;

TEST(DnsSdRecord, TheServiceIsNamedAfterTheBoardAndCarriesTheIdentityFieldsOfIdn)
{
    // The name joins model and serial with one space; manufacturer and firmware version appear
    // only in the TXT strings. The comparison is of whole vectors, so the order of the strings
    // counts too.
    const ServiceRecord record = remote::serviceRecordFor({"VORXLABS", "VORX_4270-EV", "A1", "1.0.9"});
    EXPECT_EQ(record.name, "VORX_4270-EV A1");
    EXPECT_EQ(record.txt,
              (std::vector<std::string>{"txtvers=1", "Manufacturer=VORXLABS", "Model=VORX_4270-EV",
                                        "SerialNumber=A1", "FirmwareVersion=1.0.9"}));
    EXPECT_EQ(remote::identityAnswer({"VORXLABS", "VORX_4270-EV", "A1", "1.0.9"}),
              "VORXLABS,VORX_4270-EV,A1,1.0.9");
}

TEST(DnsSdRecord, TheNameIsOneLabelOfPrintableTextAndEachTxtStringFitsItsLengthByte)
{
    // 63 bytes is the most a DNS label can hold, so this model leaves no room for a space and
    // serial, and the name expected is the model alone.
    const std::string longest(63, 'D');
    // Replacement is byte by byte: the tab and 0x7F each become '?', and the two UTF-8 bytes of
    // one accented letter become two.
    const struct {
        InstrumentIdentity identity;
        std::string name;
    } cases[] = {
        {{"VORXLABS", longest, "SERIAL123456789", "1.0.9"}, longest},
        {{"VORXLABS", "VORX\t4270\x7f", "\xc3\xa9", "1.0.9"}, "VORX?4270? ??"},
        {{"VORXLABS", "NO BOARD", "0", "0"}, "NO BOARD 0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(remote::serviceRecordFor(c.identity).name, c.name);

    // "FirmwareVersion=" takes 16 bytes of the limit, so the value is cut to what remains and the
    // key stays whole.
    const ServiceRecord record = remote::serviceRecordFor({"VORXLABS", "M", "S", std::string(300, 'v')});
    EXPECT_EQ(record.txt.back(), "FirmwareVersion=" + std::string(remote::kLongestTxtString - 16, 'v'));
}

int loopbackIndex()
{
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces())
        if (interface.flags() & QNetworkInterface::IsLoopBack)
            return interface.index();
    return -2;
}

TEST(DnsSdRecord, AnAnyAddressIsAnnouncedEverywhereAndAnotherOnItsOwnInterfaceAndFamily)
{
    const struct {
        const char *host;
        AnnouncedPort where;
    } cases[] = {
        {"0.0.0.0", {AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, 5025}},
        {"::", {AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, 5025}},
        {"127.0.0.1", {loopbackIndex(), AVAHI_PROTO_INET, 5025}},
        {"192.0.2.1", {AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, 5025}}, // held by no interface here
    };
    for (const auto &c : cases)
        EXPECT_EQ(remote::announcedPortOf(c.host, 5025), c.where) << c.host;
}

} // namespace
