// What a client can make the remote interface hold: answers it never reads,
// lines it pipelines or sends while a popup is open, and the slot it keeps
// while silent.
#include <QTimer>
#include <chrono>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include "tests/gui/remote_server_fixture.h"
#include "tests/support/settled_link.h"

namespace
{

using namespace std::chrono_literals;

constexpr int kPipelinedLines = 200000;
constexpr qint64 kReadChunk = 64 * 1024; // the most the server's socket buffers

class RemoteLimits : public RemoteServerTest
{
  protected:
    // The server's end of its one client; nullptr once it let the client go.
    static QTcpSocket *serverSide(const remote::RemoteServer &server)
    {
        const auto sockets = server.findChildren<QTcpSocket *>();
        return sockets.isEmpty() ? nullptr : sockets.front();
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

    // The timer that lets the one client go when it stays idle.
    static QTimer *idleTimer(const remote::RemoteServer &server)
    {
        return server.findChild<QTimer *>("idle");
    }

    // Until the server has taken every byte sent to it from the connection.
    static bool takesEverything(const remote::RemoteServer &server)
    {
        return QTest::qWaitFor(
            [&server] {
                QTcpSocket *socket = serverSide(server);
                int queued = -1;
                return socket && socket->bytesAvailable() == 0 &&
                       ::ioctl(static_cast<int>(socket->socketDescriptor()), FIONREAD, &queued) == 0 &&
                       queued == 0;
            },
            kTimeoutMs);
    }

    // Closing then resets the connection at once, as a client killed with
    // answers unread does, instead of ending it after the bytes still queued.
    static void resetOnClose(QTcpSocket &client)
    {
        const linger reset{1, 0};
        ASSERT_EQ(::setsockopt(static_cast<int>(client.socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset,
                               sizeof reset),
                  0);
    }
};

TEST_F(RemoteLimits, AClientThatReadsNoAnswersIsLetGoWhenTheyPassTheBound)
{
    auto client = connectClient();
    client->setReadBufferSize(1); // the client takes nothing from its connection
    const QByteArray flood = QByteArray("*IDN?\n").repeated(1000);
    const size_t bound = remote::ClientLimits().maxHeldAnswerBytes;
    const size_t longestAnswer = 64;
    size_t mostHeld = 0;
    bool held = true;
    for (int round = 0; round < 100000 && held; ++round) {
        if (client->bytesToWrite() < flood.size())
            client->write(flood);
        QCoreApplication::processEvents();
        const QTcpSocket *socket = serverSide(server);
        held = socket != nullptr;
        if (held)
            mostHeld = std::max(mostHeld, static_cast<size_t>(socket->bytesToWrite()));
    }
    EXPECT_FALSE(held) << "the server still holds " << mostHeld << " bytes of answers";
    EXPECT_LE(mostHeld, bound + longestAnswer);
    EXPECT_GT(mostHeld, bound / 2);
    client->setReadBufferSize(0); // the client now looks, reading what its connection holds
    EXPECT_TRUE(disconnected(*client));
}

TEST_F(RemoteLimits, PipelinedLinesLeaveANewcomerItsTurnAndAreDroppedWhenTheirSenderGoes)
{
    auto first = connectClient();
    ASSERT_EQ(ask(*first, "*OPC?"), "1");
    settledBoard().clearHistory();
    send(*first, QByteArray("TAP1 0.1\n").repeated(kPipelinedLines) + "*OPC?\n");

    auto second = connectClient();
    EXPECT_EQ(readLine(*second), "-200,\"Execution error;another client is connected\"");
    EXPECT_FALSE(first->canReadLine()) << "every pipelined line ran before the newcomer was answered";
    const size_t ranBefore = registerLoads();
    EXPECT_GT(ranBefore, 0u);
    EXPECT_LT(ranBefore, static_cast<size_t>(kPipelinedLines));

    resetOnClose(*first);
    first->abort();
    ASSERT_TRUE(serverForgetsClients());
    const size_t ranWhenGone = registerLoads();
    EXPECT_LT(ranWhenGone - ranBefore, static_cast<size_t>(kPipelinedLines / 10))
        << "lines ran on after it left";
    auto third = connectClient();
    EXPECT_EQ(ask(*third, "*OPC?"), "1");
    for (int i = 0; i < 100; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(registerLoads(), ranWhenGone);
}

// Lines wait while another operator's action has a box open (a macro's, say),
// and the server reads no further ahead of them than its bound.
TEST_F(RemoteLimits, LinesHeldBehindAnotherActionAreReadNoFurtherThanTheBoundAndRunOnceItEnds)
{
    remote::RemoteServer small({.maxPendingLineBytes = 1});
    std::string problem;
    ASSERT_TRUE(small.listen({"127.0.0.1", 0}, &problem)) << problem;
    auto client = connectClient(small.port());
    ASSERT_EQ(ask(*client, "*OPC?"), "1");
    qint64 unread = 0;
    ui::testing::setMessageHandler([&](const std::string &, const std::string &) {
        send(*client, QByteArray("*WAI\n").repeated(100000) + "TAP1 0.3\n*OPC?\n");
        for (int i = 0; i < 200; ++i)
            QCoreApplication::processEvents();
        unread = serverSide(small)->bytesAvailable();
    });
    ui::runBetweenEvents([] { ui::messagePopup("Title", "Text"); });
    EXPECT_GT(unread, 0) << "the server went on reading";
    EXPECT_LE(unread, kReadChunk);
    EXPECT_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE1), 0.02142857142857143);
    EXPECT_EQ(readLine(*client), "1");
    EXPECT_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE1), 0.3);
}

TEST_F(RemoteLimits, ASilentClientIsLetGoAfterTheIdleTimeAndSentNothing)
{
    remote::RemoteServer impatient({.idleTimeout = 20ms});
    std::string problem;
    ASSERT_TRUE(impatient.listen({"127.0.0.1", 0}, &problem)) << problem;
    auto client = connectClient(impatient.port());
    EXPECT_TRUE(disconnected(*client));
    EXPECT_EQ(client->bytesAvailable(), 0);
    EXPECT_TRUE(forgetsClients(impatient));
}

TEST_F(RemoteLimits, OnlyACompleteLineHoldsOffTheIdleTimeNotATrickleOfBytes)
{
    remote::RemoteServer patient({.idleTimeout = 1h});
    std::string problem;
    ASSERT_TRUE(patient.listen({"127.0.0.1", 0}, &problem)) << problem;
    auto client = connectClient(patient.port());
    ASSERT_EQ(ask(*client, "*OPC?"), "1");
    QTimer *idle = idleTimer(patient);
    ASSERT_NE(idle, nullptr);
    ASSERT_TRUE(idle->isActive());

    idle->stop(); // as at the last moment of the idle time
    for (const char byte : std::string_view("*OPC?")) {
        send(*client, QByteArray(1, byte));
        ASSERT_TRUE(takesEverything(patient));
        EXPECT_FALSE(idle->isActive()) << "a byte of an unended line started the idle time again";
    }
    EXPECT_EQ(ask(*client, ""), "1");
    EXPECT_TRUE(idle->isActive()) << "a complete line did not start the idle time again";

    send(*client, "TAP1");
    ASSERT_TRUE(takesEverything(patient));
    QMetaObject::invokeMethod(idle, "timeout");
    EXPECT_TRUE(disconnected(*client));
    EXPECT_TRUE(forgetsClients(patient));
}

} // namespace
