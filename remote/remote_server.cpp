#include "remote/remote_server.h"

#include <QHostAddress>
#include <QTcpSocket>

#include "remote/client_session.h"

namespace remote
{
namespace
{

constexpr const char kBusyLine[] = "-200,\"Execution error;another client is connected\"\n";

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
        if (session_) {
            refuse(socket);
            continue;
        }
        session_ = new ClientSession(socket, folder_, limits_, [this] { letGo(); });
        session_->setParent(this);
    }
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
