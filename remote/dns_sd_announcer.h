// The remote port announced on the network by DNS-SD through the Avahi
// daemon, as bench instruments announce theirs, so that lab scripts find the
// program (`lxi discover -m`, zeroconf browsers of _scpi-raw._tcp).
//
// The service is named after the board ("VORX_4270-EV A1") and carries the
// identity *IDN? gives; when another service on the network holds the name,
// Avahi's next alternative is taken ("VORX_4270-EV A1 #2"). The announcement
// starts once the event loop runs, when start-up has opened the board; the
// identity is looked at once a second from then on, and the announcement
// follows the board the program drives. Each outcome is told in one line on
// the standard error: the name announced, or that no Avahi daemon is there,
// in which case the program waits for one to appear and announces then.
// Withdrawn when the application quits, or when the announcer is destroyed.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

#include "remote/avahi_library.h"
#include "remote/dns_sd_poll.h"
#include "remote/dns_sd_record.h"

namespace remote
{

class DnsSdAnnouncer : public QObject
{
  public:
    DnsSdAnnouncer(AnnouncedPort where, std::function<InstrumentIdentity()> identity);
    ~DnsSdAnnouncer() override;

    // Follows a change of the identity at once.
    void followIdentity();

  private:
    static void clientChanged(AvahiClient *client, AvahiClientState state, void *announcer);
    static void groupChanged(AvahiEntryGroup *group, AvahiEntryGroupState state, void *announcer);

    void start();
    void connectToDaemon();
    void reconnectLater();
    void serve(AvahiClient *client, AvahiClientState state);
    void publish(AvahiClient *client);
    bool addService(AvahiEntryGroup *group);
    void takeAlternativeName();
    void groupState(AvahiEntryGroup *group, AvahiEntryGroupState state);
    void withdraw();
    void release();
    void tellAbsent(const std::string &why);
    void tellFailure(const std::string &why);

    const AvahiLibrary *avahi_ = nullptr; // opened as the announcement starts
    DnsSdPoll poll_;
    AnnouncedPort where_;
    std::function<InstrumentIdentity()> identity_;
    ServiceRecord record_;
    std::string name_; // the record's name, or the alternative taken for it
    std::string toldName_;
    AvahiClient *client_ = nullptr;
    AvahiEntryGroup *group_ = nullptr;
    QTimer identityCheck_;
    QTimer reconnect_;
    bool toldAbsent_ = false;
};

} // namespace remote
