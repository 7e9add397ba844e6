#include "board_window/board_control_socket.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <utility>

namespace board_window
{
namespace
{

// Room for a few whole lines; a client that fills it without a line feed
// has sent an overlong line.
constexpr qint64 kReadBufferSize = 4 * (BoardControlSocket::kMaxLineLength + 1);
constexpr const char *kTooManyClients = "error too many clients";

} // namespace

BoardControlSocket::BoardControlSocket(SettleLink settleLink)
    : server_(this), settleLink_(std::move(settleLink))
{
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &BoardControlSocket::acceptClients);
}

bool BoardControlSocket::listen(const QString &path, QString *problem)
{
    QLocalServer::removeServer(path);
    if (server_.listen(path))
        return true;
    *problem = server_.errorString();
    return false;
}

void BoardControlSocket::acceptClients()
{
    while (QLocalSocket *client = server_.nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        if (clientsConnected() > kMaxClients) {
            disconnectWith(client, kTooManyClients);
            continue;
        }
        client->setReadBufferSize(kReadBufferSize);
        auto *idle = new QTimer(client);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, client, &QLocalSocket::disconnectFromServer);
        connect(client, &QLocalSocket::readyRead, idle, qOverload<>(&QTimer::start));
        connect(client, &QLocalSocket::readyRead, this, [this, client] { serve(client); });
        idle->start(kIdleTimeoutMs);
        serve(client); // lines that came with the connection
    }
}

void BoardControlSocket::serve(QLocalSocket *client)
{
    while (client->state() == QLocalSocket::ConnectedState && client->canReadLine()) {
        // readLine(n) gives at most n - 1 bytes: a whole line and its line feed.
        const QByteArray line = client->readLine(kMaxLineLength + 2);
        if (!line.endsWith('\n')) {
            disconnectWith(client, vboard::kLineTooLong);
            return;
        }
        // What the program has handed its link reaches the board first, so
        // that a command falls between two of the program's jobs and sees
        // everything the program sent before it.
        if (settleLink_)
            settleLink_(kLinkSettleBound);
        answer(client, commands_.run(line.trimmed().toStdString()));
    }
    if (client->bytesAvailable() > kMaxLineLength)
        disconnectWith(client, vboard::kLineTooLong);
}

int BoardControlSocket::clientsConnected() const
{
    int connected = 0;
    for (const QLocalSocket *client : server_.findChildren<QLocalSocket *>(Qt::FindDirectChildrenOnly))
        connected += client->state() == QLocalSocket::ConnectedState ? 1 : 0;
    return connected;
}

void BoardControlSocket::answer(QLocalSocket *client, const std::string &text)
{
    client->write(QByteArray::fromStdString(text + "\n"));
}

void BoardControlSocket::disconnectWith(QLocalSocket *client, const std::string &text)
{
    answer(client, text);
    client->disconnectFromServer();
}

} // namespace board_window

void startBoardControlSocket(const std::string &path,
                             const board_window::BoardControlSocket::SettleLink &settleLink)
{
    static QPointer<board_window::BoardControlSocket> running;
    if (path.empty() || running)
        return;
    auto socket = std::make_unique<board_window::BoardControlSocket>(settleLink);
    QString problem;
    if (!socket->listen(QString::fromStdString(path), &problem)) {
        std::fprintf(stderr, "vorx-control: cannot listen for board control on %s: %s\n", path.c_str(),
                     qPrintable(problem));
        return;
    }
    running = socket.release();
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, running, &QObject::deleteLater);
}
