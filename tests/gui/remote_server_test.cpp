// The remote interface over a loopback socket: lines in, answers out, bad
// bytes and overlong lines refused, a vanished client forgotten, a second
// client refused, lines that go on while a popup is open, held while the link is
// behind, and clients of this program's user served over IPv4, IPv6 and a
// port that takes both.
#include <future>

#include "remote/line_assembler.h"
#include "src/link_thread.h"
#include "tests/gui/remote_server_fixture.h"

namespace
{

TEST_F(RemoteServerTest, AppliesSettingsAndAnswersQueriesInOrder)
{
    auto client = connectClient();
    send(*client, "TAP1 0.3\r\nTAP1?;:TAP1:INV?\n*OPC?\n");
    EXPECT_EQ(readLine(*client), "0.3;0");
    EXPECT_EQ(readLine(*client), "1");
    EXPECT_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE1), 0.3);
    EXPECT_EQ(loadedCode(9), static_cast<int>(4095 - 32760 * (0.3 - 2.0 / 8)));
}

TEST_F(RemoteServerTest, BytesThatAreNotTextAreRefusedAndTheConnectionStaysUsable)
{
    auto client = connectClient();
    send(*client, QByteArray("TAP1 0.\xff"
                             "3\n",
                             10) +
                      QByteArray("TAP1\0 0.2\n", 10));
    EXPECT_EQ(ask(*client, "SYST:ERR?"), "-101,\"Invalid character\"");
    EXPECT_EQ(ask(*client, "SYST:ERR?"), "-101,\"Invalid character\"");
    EXPECT_EQ(ask(*client, "TAP1?"), "0.02142857142857143");
}

TEST_F(RemoteServerTest, AnOverlongLineIsThrownAwayWithAnOverrun)
{
    auto client = connectClient();
    send(*client, "TAP1 0." + QByteArray(remote::LineAssembler::kMaxLineLength, '3') + "\n");
    EXPECT_EQ(ask(*client, "SYST:ERR?"), "-363,\"Input buffer overrun\"");
    EXPECT_EQ(ask(*client, "TAP1?"), "0.02142857142857143");
}

TEST_F(RemoteServerTest, AClientThatVanishesMidLineChangesNothingAndTheNextStartsAfresh)
{
    auto first = connectClient();
    ASSERT_EQ(ask(*first, "*OPC?"), "1");
    send(*first, "FOO\nTAP1 0.3");
    first->abort();
    ASSERT_TRUE(serverForgetsClients());

    auto second = connectClient();
    EXPECT_EQ(ask(*second, "TAP1?"), "0.02142857142857143");
    EXPECT_EQ(ask(*second, "SYST:ERR?"), "0,\"No error\"");
}

TEST_F(RemoteServerTest, ASecondClientIsToldAndDisconnectedWhileTheFirstKeepsControl)
{
    auto first = connectClient();
    ASSERT_EQ(ask(*first, "*OPC?"), "1");
    auto second = connectClient();
    EXPECT_EQ(readLine(*second), "-200,\"Execution error;another client is connected\"");
    EXPECT_TRUE(QTest::qWaitFor([&second] { return second->state() == QAbstractSocket::UnconnectedState; },
                                kTimeoutMs));
    EXPECT_EQ(ask(*first, "TAP2?"), "0.16808510638297872");

    first->disconnectFromHost();
    ASSERT_TRUE(serverForgetsClients());
    auto third = connectClient();
    EXPECT_EQ(ask(*third, "*OPC?"), "1");
}

TEST_F(RemoteServerTest, AClientThatHasJustLeftIsNotInTheWayOfTheNext)
{
    auto first = connectClient();
    ASSERT_EQ(ask(*first, "*OPC?"), "1");
    // The first leaves and the next arrives before the server runs again.
    first->disconnectFromHost();
    ASSERT_TRUE(first->state() == QAbstractSocket::UnconnectedState ||
                first->waitForDisconnected(kTimeoutMs));
    auto next = connectClient();
    EXPECT_EQ(ask(*next, "*OPC?"), "1");
}

TEST_F(RemoteServerTest, LinesRunWhileAPopupIsOpen)
{
    auto client = connectClient();
    ASSERT_EQ(ask(*client, "*OPC?"), "1");
    std::string answer;
    ui::testing::setMessageHandler([&](const std::string &, const std::string &) {
        send(*client, "TAP1 0.3\n*OPC?\n");
        answer = readLine(*client);
    });
    ui::messagePopup("Title", "Text");
    EXPECT_EQ(answer, "1");
    EXPECT_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE1), 0.3);
}

TEST_F(RemoteServerTest, LinesWaitWhileTheLinkIsMoreThanItsBoundBehind)
{
    auto client = connectClient();
    ASSERT_EQ(ask(*client, "*OPC?"), "1");
    std::promise<void> started, release;
    usblink::submit([&] {
        started.set_value();
        release.get_future().wait();
    });
    started.get_future().wait();
    usblink::submit([] {}, {}, usblink::kBacklogBound + 1);

    send(*client, "TAP1 0.3\nTAP1?\n");
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(client->canReadLine());
    EXPECT_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE1), 0.02142857142857143) << "no line runs ahead of the link";

    release.set_value();
    EXPECT_EQ(readLine(*client), "0.3");
    EXPECT_EQ(ask(*client, "*OPC?"), "1");
    EXPECT_EQ(loadedCode(9), static_cast<int>(4095 - 32760 * (0.3 - 2.0 / 8)));
}

// Each client's owner is looked up in the socket table of its own family, an
// IPv4 client of a port that takes both being one with IPv4-mapped ends.
TEST_F(RemoteServerTest, ClientsOfThisProgramsUserAreServedOverEitherFamily)
{
    const struct {
        const char *listenOn;
        const char *connectTo;
    } cases[] = {{"::1", "::1"}, {"::", "::1"}, {"::", "127.0.0.1"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.listenOn) + " from " + c.connectTo);
        remote::RemoteServer both;
        std::string problem;
        if (!both.listen({c.listenOn, 0}, &problem))
            GTEST_SKIP() << "no IPv6 loopback here: " << problem;
        QTcpSocket client;
        client.connectToHost(QString::fromLatin1(c.connectTo), both.port());
        ASSERT_TRUE(client.waitForConnected(kTimeoutMs));
        EXPECT_EQ(ask(client, "*OPC?"), "1");
    }
}

} // namespace
