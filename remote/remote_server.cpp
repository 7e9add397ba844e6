#include "remote/remote_server.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <unistd.h>

#include "remote/client_session.h"
#include "remote/socket_owner.h"

namespace remote
{
namespace
{

constexpr const char kBusyLine[] = "-200,\"Execution error;another client is connected\"\n";

SocketEnd endOf(const QHostAddress &address, uint16_t port)
{
    const Q_IPV6ADDR bytes = address.toIPv6Address(); // an IPv4 address as ::ffff:a.b.c.d
    SocketEnd end;
    std::memcpy(end.address.data(), &bytes, end.address.size());
    end.port = port;
    return end;
}

// Why a client is not served; nothing when it is. A client that left before
// it was taken has no address left to be told by, and is refused too.
std::optional<std::string> refusalOf(const QTcpSocket &socket, bool everyUser)
{
    if (everyUser)
        return std::nullopt;
    if (socket.peerAddress().isNull())
        return "its address cannot be told";
    const SocketEnd client = endOf(socket.peerAddress(), socket.peerPort());
    if (!isLoopback(client))
        return std::nullopt;
    const SocketOwner owner = ownerOfClient(client, endOf(socket.localAddress(), socket.localPort()));
    const uid_t self = ::geteuid();
    if (!owner.uid)
        return "its user cannot be told: " + owner.problem;
    if (*owner.uid == self || *owner.uid == 0)
        return std::nullopt;
    return "it is user " + std::to_string(*owner.uid) + "'s, and only this program's user (" +
           std::to_string(self) + ") and root may connect (--remote-any-user lets every user in)";
}

} // namespace

RemoteServer::RemoteServer(ClientLimits limits, std::shared_ptr<const SettingsFolder> folder)
    : limits_(limits), folder_(std::move(folder))
{
    connect(&server_, &QTcpServer::newConnection, this, &RemoteServer::acceptClients);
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

// A client that closed its end just before a newcomer arrived may not have
// been noticed yet: a look at its socket lets it go first, so that the
// newcomer is not refused.
void RemoteServer::acceptClients()
{
    if (session_)
        session_->noticeDeparture();
    while (QTcpSocket *socket = server_.nextPendingConnection()) {
        if (!admits(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        if (session_) {
            refuse(socket);
            continue;
        }
        session_ = new ClientSession(socket, folder_, limits_, [this] { letGo(); });
        session_->setParent(this);
    }
}

bool RemoteServer::admits(const QTcpSocket &socket) const
{
    const auto refusal = refusalOf(socket, everyUser_);
    if (!refusal)
        return true;
    std::fprintf(stderr, "vorx-control: refused a remote client from %s port %u: %s\n",
                 socket.peerAddress().toString().toStdString().c_str(),
                 static_cast<unsigned>(socket.peerPort()), refusal->c_str());
    std::fflush(stderr);
    return false;
}

void RemoteServer::refuse(QTcpSocket *socket)
{
    socket->setParent(this);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->write(kBusyLine);
    socket->disconnectFromHost();
}

void RemoteServer::letGo()
{
    if (session_)
        session_->deleteLater();
    session_ = nullptr;
}

} // namespace remote
