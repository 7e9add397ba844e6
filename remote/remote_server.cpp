#include "remote/remote_server.h"

#include <QHostAddress>
#include <QTcpSocket>

#include "ui/toolkit.h"

namespace remote
{
namespace
{

constexpr const char kBusyLine[] = "-200,\"Execution error;another client is connected\"\n";

} // namespace

RemoteServer::RemoteServer()
{
    connect(&server_, &QTcpServer::newConnection, this, &RemoteServer::acceptClients);
}

RemoteServer::~RemoteServer()
{
    if (client_)
        client_->abort();
}

bool RemoteServer::listen(const ListenAddress &address, std::string *problem)
{
    QHostAddress host;
    if (!host.setAddress(QString::fromStdString(address.host))) {
        *problem = "not an IP address: " + address.host;
        return false;
    }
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

void RemoteServer::acceptClients()
{
    noticeDepartedClient();
    while (QTcpSocket *socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        if (client_) {
            refuse(socket);
            continue;
        }
        client_ = socket;
        processor_ = std::make_shared<CommandProcessor>();
        connect(socket, &QTcpSocket::readyRead, this, &RemoteServer::readClient);
        connect(socket, &QTcpSocket::disconnected, this, &RemoteServer::dropClient);
    }
}

// A client that closed its end just before a newcomer arrived may not have
// been noticed yet: a look at its socket, without waiting, lets it go first
// (its last lines are still run), so that the newcomer is not refused.
void RemoteServer::noticeDepartedClient()
{
    if (client_)
        client_->waitForReadyRead(0);
}

void RemoteServer::refuse(QTcpSocket *socket)
{
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->write(kBusyLine);
    socket->disconnectFromHost();
}

void RemoteServer::readClient()
{
    if (!client_)
        return;
    const QByteArray bytes = client_->readAll();
    for (LineAssembler::Piece &piece : assembler_.feed(std::string_view(bytes.constData(), bytes.size())))
        lines_.push_back({std::move(piece), processor_, client_});
    scheduleLines();
}

void RemoteServer::scheduleLines()
{
    if (scheduled_ || lines_.empty())
        return;
    scheduled_ = true;
    ui::runBetweenEvents([server = QPointer<RemoteServer>(this)] {
        if (server)
            server->runLines();
    });
}

void RemoteServer::runLines()
{
    scheduled_ = false;
    while (!lines_.empty()) {
        const PendingLine line = std::move(lines_.front());
        lines_.pop_front();
        if (line.piece.overrun) {
            line.processor->report(inputBufferOverrun());
            continue;
        }
        const LineResult result = line.processor->execute(line.piece.line);
        if (result.answer && line.client && line.client->state() == QAbstractSocket::ConnectedState) {
            // Sent now, ahead of the repaint the change has asked for.
            line.client->write(QByteArray::fromStdString(*result.answer + "\n"));
            line.client->flush();
        }
    }
}

void RemoteServer::dropClient()
{
    if (client_)
        client_->deleteLater();
    client_ = nullptr;
    processor_.reset();
    assembler_.clear();
}

} // namespace remote
