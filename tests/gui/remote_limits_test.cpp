// What a client can make the remote interface hold: answers it never reads,
// lines it pipelines or sends while a popup is open, and the place it keeps
// while silent; and that its pipeline keeps no other client waiting.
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

class RemoteLimits : public RemoteServerTest
{
  protected:
    // The server's side of its first client; nullptr once it let the client go.
    static const remote::ClientSession *serverSide(const remote::RemoteServer &server)
    {
        const auto clients = server.clients().sessions();
        return clients.empty() ? nullptr : clients.front();
    }

    // The bytes the client sent that wait in the server's connection unread.
    static int unreadBytes(const remote::ClientSession &client)
    {
        int queued = -1;
        return ::ioctl(client.descriptor(), FIONREAD, &queued) == 0 ? queued : -1;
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
                const remote::ClientSession *client = serverSide(server);
                return client && unreadBytes(*client) == 0;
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
        const remote::ClientSession *socket = serverSide(server);
        held = socket != nullptr;
        if (held)
            mostHeld = std::max(mostHeld, socket->heldAnswerBytes());
    }
    EXPECT_FALSE(held) << "the server still holds " << mostHeld << " bytes of answers";
    EXPECT_LE(mostHeld, bound + longestAnswer);
    EXPECT_GT(mostHeld, bound / 2);
    client->setReadBufferSize(0); // the client now looks, reading what its connection holds
    EXPECT_TRUE(disconnected(*client));
}

// The newcomer's lines take turns with the pipeline's: it is answered while
// the pipeline has most of its lines still to run. A reset drops them.
TEST_F(RemoteLimits, PipelinedLinesKeepNoOtherClientWaitingAndAreDroppedWhenTheirSenderResets)
{
    auto first = connectClient();
    ASSERT_EQ(ask(*first, "*OPC?"), "1");
    settledBoard().clearHistory();
    send(*first, QByteArray("TAP1 0.1\n").repeated(kPipelinedLines) + "*OPC?\n");
    ASSERT_TRUE(QTest::qWaitFor([] { return registerLoads() > 0; }, kTimeoutMs));

    auto second = connectClient();
    EXPECT_EQ(ask(*second, "*IDN?").rfind("VORXLABS,", 0), 0u);
    EXPECT_EQ(ask(*second, "TAP2?"), "0.16808510638297872");
    EXPECT_FALSE(first->canReadLine()) << "every pipelined line ran before the newcomer was answered";
    const size_t ranBefore = registerLoads();
    EXPECT_LT(ranBefore, static_cast<size_t>(kPipelinedLines / 2));

    resetOnClose(*first);
    first->abort();
    ASSERT_TRUE(serverServes(1));
    const size_t ranWhenGone = registerLoads();
    EXPECT_LT(ranWhenGone - ranBefore, static_cast<size_t>(kPipelinedLines / 10))
        << "lines ran on after it left";
    EXPECT_EQ(ask(*second, "*OPC?"), "1");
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
        unread = unreadBytes(*serverSide(small));
    });
    ui::runBetweenEvents([] { ui::messagePopup("Title", "Text"); });
    EXPECT_GT(unread, 0) << "the server went on reading";
    EXPECT_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE1), 0.02142857142857143);
    EXPECT_EQ(readLine(*client), "1");
    EXPECT_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE1), 0.3);
}

// What a pipelining client gets into its connection while none of its lines
// can run: the lines the server has read ahead, its receive buffer and the
// client's own send buffer. A query sent behind them waits for all of it;
// with the kernel's own sizes it would be about 4 MiB on loopback.
TEST_F(RemoteLimits, APipelineThatCannotRunHoldsLittleInTheNetwork)
{
    auto client = connectClient();
    ASSERT_EQ(ask(*client, "*OPC?"), "1");
    const int descriptor = static_cast<int>(client->socketDescriptor());
    const std::string lines = QByteArray("TAP1 0.1\n").repeated(1000).toStdString();
    size_t taken = 0;
    ui::testing::setMessageHandler([&](const std::string &, const std::string &) {
        for (int refused = 0; refused < 100;) {
            const ssize_t sent = ::send(descriptor, lines.data(), lines.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            refused = sent > 0 ? 0 : refused + 1;
            taken += sent > 0 ? static_cast<size_t>(sent) : 0;
            QCoreApplication::processEvents();
        }
    });
    ui::runBetweenEvents([] { ui::messagePopup("Title", "Text"); });
    EXPECT_GT(taken, remote::ClientLimits().maxPendingLineBytes);
    EXPECT_LT(taken, size_t{1} << 20) << taken << " bytes taken";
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
