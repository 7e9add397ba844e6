#include "remote/remote_server.h"

#include <QHostAddress>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "remote/receive_window.h"
#include "remote/remote_activity.h"
#include "remote/socket_owner.h"

namespace remote
{
namespace
{

struct End {
    QHostAddress address;
    uint16_t port = 0;
};

// One end of a connected socket, the peer's or its own; nothing when the
// system cannot tell it (a client that left before it was taken).
std::optional<End> endOf(int descriptor, bool peer)
{
    sockaddr_storage storage{};
    socklen_t size = sizeof storage;
    auto *address = reinterpret_cast<sockaddr *>(&storage);
    if ((peer ? ::getpeername(descriptor, address, &size) : ::getsockname(descriptor, address, &size)) != 0)
        return std::nullopt;
    End end{QHostAddress(address), 0};
    if (storage.ss_family == AF_INET)
        end.port = ntohs(reinterpret_cast<const sockaddr_in *>(&storage)->sin_port);
    else if (storage.ss_family == AF_INET6)
        end.port = ntohs(reinterpret_cast<const sockaddr_in6 *>(&storage)->sin6_port);
    if (end.address.isNull())
        return std::nullopt;
    return end;
}

SocketEnd socketEndOf(const End &end)
{
    const Q_IPV6ADDR bytes = end.address.toIPv6Address(); // an IPv4 address as ::ffff:a.b.c.d
    SocketEnd socketEnd;
    std::memcpy(socketEnd.address.data(), &bytes, socketEnd.address.size());
    socketEnd.port = end.port;
    return socketEnd;
}

std::optional<std::string> refusalByOwner(const End &client, const End &local)
{
    const SocketEnd clientEnd = socketEndOf(client);
    if (!isLoopback(clientEnd))
        return std::nullopt;
    const SocketOwner owner = ownerOfClient(clientEnd, socketEndOf(local));
    const uid_t self = ::geteuid();
    if (!owner.uid)
        return "its user cannot be told: " + owner.problem;
    if (*owner.uid == self || *owner.uid == 0)
        return std::nullopt;
    return "it is user " + std::to_string(*owner.uid) + "'s, and only this program's user (" +
           std::to_string(self) + ") and root may connect (--remote-any-user lets every user in)";
}

void sayRefused(int descriptor, const std::string &why)
{
    const auto client = endOf(descriptor, true);
    std::fprintf(stderr, "vorx-control: refused a remote client from %s port %u: %s\n",
                 client ? client->address.toString().toStdString().c_str() : "an unknown address",
                 client ? static_cast<unsigned>(client->port) : 0U, why.c_str());
    std::fflush(stderr);
}

} // namespace

RemoteServer::RemoteServer(ClientLimits limits, std::shared_ptr<const SettingsFolder> folder)
    : server_([this](int descriptor) { accept(descriptor); }), limits_(limits),
      rotation_(limits, std::move(folder), showRemoteActivity)
{
    rotation_.setParent(this);
}

bool RemoteServer::listen(const ListenAddress &address, std::string *problem)
{
    QHostAddress host;
    if (!host.setAddress(QString::fromStdString(address.host))) {
        *problem = "not an IP address: " + address.host;
        return false;
    }
    if (host == QHostAddress(QHostAddress::AnyIPv6))
        host = QHostAddress(QHostAddress::Any);
    if (!server_.listen(host, address.port)) {
        *problem = server_.errorString().toStdString();
        return false;
    }
    keepClientBacklogShort(static_cast<int>(server_.socketDescriptor()));
    showRemoteActivity(rotation_.count());
    return true;
}

uint16_t RemoteServer::port() const
{
    return server_.serverPort();
}

bool RemoteServer::loopbackOnly() const
{
    return server_.serverAddress().isLoopback();
}

void RemoteServer::accept(int descriptor)
{
    if (const auto refusal = refusalOf(descriptor)) {
        sayRefused(descriptor, *refusal);
        ::close(descriptor);
        return;
    }
    rotation_.serve(descriptor);
}

// Why a client is not served; nothing when it is.
std::optional<std::string> RemoteServer::refusalOf(int descriptor) const
{
    const auto client = endOf(descriptor, true);
    const auto local = endOf(descriptor, false);
    if (!client || !local)
        return "its address cannot be told";
    if (!everyUser_)
        if (auto refusal = refusalByOwner(*client, *local))
            return refusal;
    if (rotation_.count() >= limits_.maxClients)
        return "as many clients are served as may be (--remote-clients " +
               std::to_string(limits_.maxClients) + ")";
    return std::nullopt;
}

} // namespace remote
