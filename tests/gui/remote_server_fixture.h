// A remote server listening on the loopback, and clients talking to it
// over real sockets.
#pragma once

#include <QAbstractSocket>
#include <QCoreApplication>
#include <QTcpSocket>
#include <QTest>
#include <memory>
#include <sys/socket.h>

#include "remote/remote_server.h"
#include "src/app/callback_table.h"
#include "tests/gui/board_control_fixture.h"

constexpr int kTimeoutMs = 5000;

class RemoteServerTest : public BoardControlTest
{
  protected:
    void SetUp() override
    {
        BoardControlTest::SetUp();
        registerProgramCallbacks();
        std::string problem;
        ASSERT_TRUE(server.listen({"127.0.0.1", 0}, &problem)) << problem;
    }

    std::unique_ptr<QTcpSocket> connectClient() { return connectClient(server.port()); }

    static std::unique_ptr<QTcpSocket> connectClient(uint16_t port)
    {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost("127.0.0.1", port);
        EXPECT_TRUE(socket->waitForConnected(kTimeoutMs));
        return socket;
    }

    static void send(QTcpSocket &socket, const QByteArray &bytes)
    {
        socket.write(bytes);
        socket.flush();
    }

    static std::string readLine(QTcpSocket &socket)
    {
        if (!QTest::qWaitFor([&socket] { return socket.canReadLine(); }, kTimeoutMs))
            return "<no answer>";
        return socket.readLine().trimmed().toStdString();
    }

    static std::string ask(QTcpSocket &socket, const QByteArray &line)
    {
        send(socket, line + "\n");
        return readLine(socket);
    }

    // Until the server has let go of every client it accepted.
    bool serverForgetsClients() { return forgetsClients(server); }

    static bool forgetsClients(const remote::RemoteServer &server)
    {
        return QTest::qWaitFor([&server] { return server.clients().count() == 0; }, kTimeoutMs);
    }

    // Until the server serves this many clients.
    bool serverServes(size_t clients)
    {
        return QTest::qWaitFor([this, clients] { return server.clients().count() == clients; }, kTimeoutMs);
    }

    // Until the client finds its connection closed, once it looks at it.
    static bool disconnected(QTcpSocket &client)
    {
        return QTest::qWaitFor(
            [&client] {
                client.readAll();
                return client.state() == QAbstractSocket::UnconnectedState;
            },
            kTimeoutMs);
    }

    // Ends the client's sending side; it still reads what comes.
    static void halfClose(QTcpSocket &client)
    {
        client.flush();
        ASSERT_EQ(::shutdown(static_cast<int>(client.socketDescriptor()), SHUT_WR), 0);
    }

    remote::RemoteServer server;
};
