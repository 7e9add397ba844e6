// The remote interface over a loopback socket: lines in, answers out, bad
// bytes and overlong lines refused, the lines of a client that closes run,
// one status for every client, several clients at once up to the limit,
// lines that go on while a popup is open, held while the link is behind, and clients
// of this program's user served over IPv4, IPv6 and a port that takes both.
#include <QLabel>
#include <future>

#include "remote/line_assembler.h"
#include "src/link_thread.h"
#include "tests/gui/remote_server_fixture.h"
#include "ui/toolkit_testing.h"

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

// A one-shot client: it writes, closes its sending side and reads what
// comes until the server closes; or it writes and closes at once.
TEST_F(RemoteServerTest, EveryLineEndedBeforeAClientClosesRunsAndIsAnsweredWhileTheClientReads)
{
    const double tap3 = value(PANELMAIN, PANELMAIN_NUM_TUNE3);
    auto halfClosing = connectClient();
    send(*halfClosing, "TAP1 0.3\n*OPC?\nTAP1?\nTAP3 0.4");
    halfClose(*halfClosing);
    EXPECT_EQ(readLine(*halfClosing), "1");
    EXPECT_EQ(readLine(*halfClosing), "0.3");
    EXPECT_TRUE(disconnected(*halfClosing)) << "the server kept the connection after its last answer";
    EXPECT_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE3), tap3) << "a line never ended ran";

    auto closing = connectClient();
    ASSERT_TRUE(serverServes(1));
    send(*closing, "TAP1 0.2\nTAP1?\nTAP4 0.1\n");
    closing->close();
    ASSERT_TRUE(serverForgetsClients());
    EXPECT_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE1), 0.2);
    EXPECT_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE4), 0.1) << "a line after an answer nobody read did not run";
}

TEST_F(RemoteServerTest, TheErrorQueueAndTheStatusOutliveTheConnectionThatSetThem)
{
    auto first = connectClient();
    ASSERT_TRUE(serverServes(1));
    send(*first, "FOO\nTAP1 0.9\n*ESE 32\nTAP1 0.3");
    first->close();
    ASSERT_TRUE(serverForgetsClients());

    auto second = connectClient();
    EXPECT_EQ(ask(*second, "TAP1?"), "0.02142857142857143");
    EXPECT_EQ(ask(*second, "*ESE?;*STB?"), "32;36");
    EXPECT_EQ(ask(*second, "SYST:ERR?"), "-113,\"Undefined header;FOO\"");
    auto third = connectClient();
    EXPECT_EQ(ask(*third, "SYST:ERR:COUN?"), "1");
    EXPECT_EQ(ask(*second, "*CLS;*ESR?"), "0");
    EXPECT_EQ(ask(*third, "SYST:ERR:ALL?;*STB?"), "0,\"No error\";0");
}

TEST_F(RemoteServerTest, ClientsAreServedAtOnceUpToTheLimitAndOneBeyondIsClosedUnanswered)
{
    remote::RemoteServer two({.maxClients = 2});
    std::string problem;
    ASSERT_TRUE(two.listen({"127.0.0.1", 0}, &problem)) << problem;
    auto first = connectClient(two.port());
    auto second = connectClient(two.port());
    EXPECT_EQ(ask(*second, "TAP1 0.3;*OPC?"), "1");
    EXPECT_EQ(ask(*first, "TAP1?"), "0.3");

    auto beyond = connectClient(two.port());
    send(*beyond, "*IDN?\n");
    EXPECT_TRUE(disconnected(*beyond));
    EXPECT_EQ(beyond->bytesAvailable(), 0) << "a refused client was sent something";
    EXPECT_EQ(ask(*first, "*OPC?"), "1");

    first->disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&two] { return two.clients().count() == 1; }, kTimeoutMs));
    auto next = connectClient(two.port());
    EXPECT_EQ(ask(*next, "*OPC?"), "1");
}

// *OPC? waits for the link behind the lines of the client that asks; the
// others go on meanwhile.
TEST_F(RemoteServerTest, OnlyTheClientThatAsksOperationCompleteWaitsForTheLink)
{
    auto waiting = connectClient();
    auto other = connectClient();
    ASSERT_EQ(ask(*waiting, "*OPC?"), "1");
    std::promise<void> started, release;
    usblink::submit([&] {
        started.set_value();
        release.get_future().wait();
    });
    started.get_future().wait();

    send(*waiting, "TAP1 0.3\n*OPC?\n");
    ASSERT_TRUE(QTest::qWaitFor([] { return value(PANELMAIN, PANELMAIN_NUM_TUNE1) == 0.3; }, kTimeoutMs));
    EXPECT_EQ(ask(*other, "TAP1?"), "0.3");
    EXPECT_FALSE(waiting->canReadLine()) << "*OPC? answered ahead of the link";
    release.set_value();
    EXPECT_EQ(readLine(*waiting), "1");
}

TEST_F(RemoteServerTest, TheStatusStripCountsTheClients)
{
    const auto note = [] {
        for (const QLabel *label : ui::testing::panelWidget(PANELMAIN)->findChildren<QLabel *>("statusNote"))
            if (label->text().startsWith("Remote:"))
                return label->text().toStdString();
        return std::string("<none>");
    };
    EXPECT_EQ(note(), "Remote: no clients");
    auto first = connectClient();
    auto second = connectClient();
    EXPECT_TRUE(serverServes(2));
    EXPECT_EQ(note(), "Remote: 2 clients");
    second->disconnectFromHost();
    EXPECT_TRUE(serverServes(1));
    EXPECT_EQ(note(), "Remote: 1 client");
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
