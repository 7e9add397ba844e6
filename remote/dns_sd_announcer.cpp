/*
 * Keeps one DNS-SD service for the remote port registered with the Avahi daemon. A zero timer runs
 * start, which loads the library, builds the record and opens a client; from then on the client's
 * callbacks lead to publish, and the entry group's callbacks report success or settle a name
 * collision. One timer compares the identity with the record held, another replaces a client that
 * could not be made or failed. Publishing reads record_ and name_, so a change goes there first,
 * and then the group is reset and filled again.
 */
#include "remote/dns_sd_announcer.h"

#include <QCoreApplication>
#include <cstdio>
#include <vector>

namespace remote
{
namespace
{

constexpr int kIdentityCheckMs = 1000;
// A client that could not reach the system bus, or that failed, is made anew
// this long after. One that waits for the daemon hears of it by itself.
constexpr int kReconnectMs = 5000;
// Names tried when the daemon refuses one as taken by another program on this machine.
constexpr int kMostNamesTried = 100;

void say(const std::string &line)
{
    std::fprintf(stderr, "vorx-control: %s\n", line.c_str());
    std::fflush(stderr);
}

// Owns an Avahi string list for the length of a scope, so that every way out of addService frees
// it. Copying is deleted because two owners would free the same list. The library it refers to
// must outlive it, since the destructor calls through it.
struct TxtRecord {
    TxtRecord(const AvahiLibrary &avahi, const std::vector<std::string> &strings) : avahi(avahi)
    {
        std::vector<const char *> texts;
        for (const std::string &text : strings)
            texts.push_back(text.c_str());
        list = avahi.avahi_string_list_new_from_array(texts.data(), int(texts.size()));
    }
    ~TxtRecord() { avahi.avahi_string_list_free(list); }
    TxtRecord(const TxtRecord &) = delete;
    TxtRecord &operator=(const TxtRecord &) = delete;

    const AvahiLibrary &avahi;
    AvahiStringList *list;
};

} // namespace

DnsSdAnnouncer::DnsSdAnnouncer(AnnouncedPort where, std::function<InstrumentIdentity()> identity)
    : where_(where), identity_(std::move(identity))
{
    identityCheck_.setInterval(kIdentityCheckMs);
    connect(&identityCheck_, &QTimer::timeout, this, &DnsSdAnnouncer::followIdentity);
    reconnect_.setSingleShot(true);
    connect(&reconnect_, &QTimer::timeout, this, &DnsSdAnnouncer::connectToDaemon);
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &DnsSdAnnouncer::withdraw);
    // Put off until the event loop runs, so that the identity is first asked for after start-up.
    // With this object as the context, the call is dropped if the announcer is destroyed before
    // then.
    QTimer::singleShot(0, this, &DnsSdAnnouncer::start);
}

void DnsSdAnnouncer::start()
{
    std::string problem;
    avahi_ = avahiLibrary(&problem);
    // Without the library no timer is started and no client made, so the failure is told once and
    // avahi_ stays null. The other methods reach it only behind a group_ or client_ that is set,
    // or from calls that start sets going.
    if (!avahi_) {
        tellFailure(problem);
        return;
    }
    record_ = serviceRecordFor(identity_());
    name_ = record_.name;
    identityCheck_.start();
    connectToDaemon();
}

// Withdraws in the body, before any member is destroyed, because the client was made on poll_ and
// must be freed while that still exists.
DnsSdAnnouncer::~DnsSdAnnouncer()
{
    withdraw();
}

void DnsSdAnnouncer::followIdentity()
{
    ServiceRecord record = serviceRecordFor(identity_());
    if (record == record_)
        return;
    record_ = std::move(record);
    // An alternative taken for the old name is dropped: the new record is first tried under its
    // own name.
    name_ = record_.name;
    // Only a running client can take the service now. In any other state the new record just waits
    // in record_ and name_, and publish uses it when the client runs again. Resetting first
    // empties the group, so the old entry does not stay beside the new one.
    if (group_ && avahi_->avahi_client_get_state(client_) == AVAHI_CLIENT_S_RUNNING) {
        avahi_->avahi_entry_group_reset(group_);
        addService(group_);
    }
}

void DnsSdAnnouncer::clientChanged(AvahiClient *client, AvahiClientState state, void *announcer)
{
    static_cast<DnsSdAnnouncer *>(announcer)->serve(client, state);
}

void DnsSdAnnouncer::groupChanged(AvahiEntryGroup *group, AvahiEntryGroupState state, void *announcer)
{
    static_cast<DnsSdAnnouncer *>(announcer)->groupState(group, state);
}

void DnsSdAnnouncer::connectToDaemon()
{
    release();
    int error = 0;
    // With AVAHI_CLIENT_NO_FAIL a client is made even while no daemon runs, and it waits in the
    // connecting state. Avahi may call clientChanged before this call returns, when client_ is not
    // yet set; that is why serve and publish work on the client passed to them.
    client_ = avahi_->avahi_client_new(poll_.api(), AVAHI_CLIENT_NO_FAIL, &DnsSdAnnouncer::clientChanged,
                                       this, &error);
    if (!client_) {
        tellAbsent(avahi_->avahi_strerror(error));
        reconnect_.start(kReconnectMs);
    }
}

// The client is not freed from within its own callback.
void DnsSdAnnouncer::reconnectLater()
{
    reconnect_.start(kReconnectMs);
}

void DnsSdAnnouncer::serve(AvahiClient *client, AvahiClientState state)
{
    switch (state) {
    case AVAHI_CLIENT_S_RUNNING:
        // Once a daemon has been reached, its next absence is worth a line again.
        toldAbsent_ = false;
        publish(client);
        break;
    case AVAHI_CLIENT_S_COLLISION:
    case AVAHI_CLIENT_S_REGISTERING: // the host's name changes: published again once it runs
        if (group_)
            avahi_->avahi_entry_group_reset(group_);
        break;
    case AVAHI_CLIENT_CONNECTING:
        tellAbsent("it is not running");
        break;
    case AVAHI_CLIENT_FAILURE:
        if (avahi_->avahi_client_errno(client) == AVAHI_ERR_DISCONNECTED)
            tellAbsent("it has stopped");
        else
            tellFailure(avahi_->avahi_strerror(avahi_->avahi_client_errno(client)));
        reconnectLater();
        break;
    }
}

void DnsSdAnnouncer::publish(AvahiClient *client)
{
    // The group is made once for each client and kept through resets. One that already holds the
    // service is left alone, so a repeated running state does not add it twice; one emptied by a
    // reset is filled again.
    if (!group_)
        group_ = avahi_->avahi_entry_group_new(client, &DnsSdAnnouncer::groupChanged, this);
    if (!group_) {
        tellFailure(avahi_->avahi_strerror(avahi_->avahi_client_errno(client)));
        return;
    }
    if (avahi_->avahi_entry_group_is_empty(group_))
        addService(group_);
}

bool DnsSdAnnouncer::addService(AvahiEntryGroup *group)
{
    const TxtRecord txt(*avahi_, record_.txt);
    for (int tried = 0; tried < kMostNamesTried; ++tried) {
        int result = avahi_->avahi_entry_group_add_service_strlst(
            group, where_.interfaceIndex, where_.protocol, AvahiPublishFlags(0), name_.c_str(),
            kScpiRawService, nullptr, nullptr, where_.port, txt.list);
        // This collision is reported at once, for a name already taken on this machine. One with
        // another machine arrives later, through groupState. The alternative stays in name_, so
        // later publishing starts from the name that worked.
        if (result == AVAHI_ERR_COLLISION) {
            takeAlternativeName();
            continue;
        }
        if (result >= 0)
            result = avahi_->avahi_entry_group_commit(group);
        if (result < 0)
            tellFailure(avahi_->avahi_strerror(result));
        return result >= 0;
    }
    tellFailure("every name tried is taken");
    return false;
}

void DnsSdAnnouncer::takeAlternativeName()
{
    // The returned string belongs to the caller and came from Avahi's allocator, so it is copied
    // into name_ and given back through avahi_free.
    char *alternative = avahi_->avahi_alternative_service_name(name_.c_str());
    name_ = alternative;
    avahi_->avahi_free(alternative);
}

void DnsSdAnnouncer::groupState(AvahiEntryGroup *group, AvahiEntryGroupState state)
{
    switch (state) {
    case AVAHI_ENTRY_GROUP_ESTABLISHED:
        // Told only when the name differs from the last one told, so that publishing again under
        // the same name is silent.
        if (name_ != toldName_)
            say("announced on the network as \"" + name_ + "\" (" + kScpiRawService + " port " +
                std::to_string(where_.port) + ")");
        toldName_ = name_;
        break;
    case AVAHI_ENTRY_GROUP_COLLISION: // another machine has the name
        takeAlternativeName();
        avahi_->avahi_entry_group_reset(group);
        addService(group);
        break;
    case AVAHI_ENTRY_GROUP_FAILURE:
        tellFailure(
            avahi_->avahi_strerror(avahi_->avahi_client_errno(avahi_->avahi_entry_group_get_client(group))));
        break;
    case AVAHI_ENTRY_GROUP_UNCOMMITED:
    case AVAHI_ENTRY_GROUP_REGISTERING:
        break;
    }
}

void DnsSdAnnouncer::withdraw()
{
    // The timers stop before the release, or a pending one could connect again afterwards.
    identityCheck_.stop();
    reconnect_.stop();
    release();
}

void DnsSdAnnouncer::release()
{
    // The group goes first, because freeing the client frees its groups too and would leave group_
    // dangling. Both pointers are cleared, so a second call, as when quitting is followed by
    // destruction, finds nothing to free.
    if (group_)
        avahi_->avahi_entry_group_free(group_);
    group_ = nullptr;
    if (client_)
        avahi_->avahi_client_free(client_);
    client_ = nullptr;
}

void DnsSdAnnouncer::tellAbsent(const std::string &why)
{
    // Cleared even when the absence was already told, so that the name is told again once the
    // daemon is back.
    toldName_.clear();
    if (toldAbsent_)
        return;
    toldAbsent_ = true;
    say("no Avahi daemon to announce port " + std::to_string(where_.port) + " on the network (" + why +
        "): announced once one runs");
}

void DnsSdAnnouncer::tellFailure(const std::string &why)
{
    say("cannot announce port " + std::to_string(where_.port) + " on the network: " + why);
}

} // namespace remote
