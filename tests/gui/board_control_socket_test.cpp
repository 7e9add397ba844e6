// The virtual board's control socket: a client pulls and plugs the board's
// cable, cuts a write short and reads the chips' state; malformed commands,
// overlong lines and clients beyond the limit are refused; the program
// listens while it runs when VORX_VIRTUAL_BOARD_CONTROL names a path.
#include <QLocalSocket>
#include <QTest>
#include <memory>

#include "board_window/board_control_socket.h"
#include "src/link_thread.h"
#include "tests/support/program_fixture.h"
#include "tests/support/settled_link.h"

namespace
{

constexpr int kTimeoutMs = 5000;
const std::string kPowerOnState = "plugged 1 bitmode 0 mask 0x00 setup 0 0 reg 00000000 dac" + [] {
    std::string codes;
    for (int channel = 0; channel < vboard::kDacChannels; ++channel)
        codes += " 0";
    return codes;
}();

std::string socketPathIn(const std::filesystem::path &directory)
{
    return (directory / "board-control").string();
}

std::unique_ptr<QLocalSocket> connectTo(const std::string &path)
{
    auto client = std::make_unique<QLocalSocket>();
    client->connectToServer(QString::fromStdString(path));
    EXPECT_TRUE(client->waitForConnected(kTimeoutMs)) << path;
    return client;
}

std::string readLine(QLocalSocket &client)
{
    if (!QTest::qWaitFor([&client] { return client.canReadLine(); }, kTimeoutMs))
        return "<no answer>";
    return client.readLine().trimmed().toStdString();
}

std::string ask(QLocalSocket &client, const std::string &line)
{
    client.write(QByteArray::fromStdString(line + "\n"));
    client.flush();
    return readLine(client);
}

bool disconnects(QLocalSocket &client)
{
    return QTest::qWaitFor([&client] { return client.state() == QLocalSocket::UnconnectedState; },
                           kTimeoutMs);
}

class BoardControlSocketTest : public ProgramTest
{
  protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        settledBoard().enable("VORX_4270-EV");
        QString problem;
        ASSERT_TRUE(socket.listen(QString::fromStdString(socketPathIn(directory)), &problem))
            << problem.toStdString();
        client = connectTo(socketPathIn(directory));
    }

    board_window::BoardControlSocket socket{usblink::settleWithin};
    std::unique_ptr<QLocalSocket> client;
};

TEST_F(BoardControlSocketTest, StateShowsWhatTheChipsHold)
{
    EXPECT_EQ(ask(*client, "state"), kPowerOnState);
    ASSERT_EQ(init_usb(), 1);
    dac_write(3, 1234, 0);
    dac_write(15, 4095, 0);
    bit_load_ampreg(0x8000ABCD); // what is queued reaches the board before the command
    EXPECT_EQ(
        ask(*client, "state"),
        "plugged 1 bitmode 1 mask 0xBF setup 1 1 reg 8000ABCD dac 0 0 0 1234 0 0 0 0 0 0 0 0 0 0 0 4095");
}

TEST_F(BoardControlSocketTest, UnplugAndPlugBringTheBoardBackAtPowerOn)
{
    ASSERT_EQ(init_usb(), 1);
    dac_write(3, 1234, 0);
    EXPECT_EQ(ask(*client, "unplug"), "ok");
    EXPECT_FALSE(settledBoard().plugged());
    EXPECT_EQ(usb_aliveQ(), 0);
    EXPECT_EQ(ask(*client, "plug"), "ok");
    EXPECT_TRUE(settledBoard().plugged());
    EXPECT_EQ(ask(*client, "state"), kPowerOnState);
}

TEST_F(BoardControlSocketTest, AdcSetsAnInputTheProgramThenReads)
{
    ASSERT_EQ(init_usb(), 1);
    EXPECT_EQ(ask(*client, "adc 3 362000"), "ok");
    EXPECT_DOUBLE_EQ(settledBoard().adcInput(3), 0.362);
    EXPECT_NEAR(readAdcNow(3).value, 0.362, 0.001);
    EXPECT_EQ(ask(*client, "adc 4 0"), "error unknown command");
}

TEST_F(BoardControlSocketTest, ReplugPlugsInAgainAfterItsTimeAtPowerOn)
{
    ASSERT_EQ(init_usb(), 1);
    dac_write(3, 1234, 0);
    EXPECT_EQ(ask(*client, "replug 10"), "ok");
    EXPECT_TRUE(QTest::qWaitFor([] { return settledBoard().plugged(); }, kTimeoutMs));
    EXPECT_EQ(ask(*client, "state"), kPowerOnState);
    dac_write(3, 1234, 0); // the program's link went with the plug
    EXPECT_EQ(settledBoard().dacCode(3), 0);
}

// The first write of a DAC load on a fresh link is the 36-byte frame of
// DAC 0's first set-up word.
TEST_F(BoardControlSocketTest, MidframeHandsTheBoardTheFirstBytesOfTheNextWriteOnly)
{
    struct Case {
        int bytes;
        std::vector<vboard::DacWord> latched;
    };
    for (const Case &c : {Case{0, {}}, Case{20, {}}, Case{36, {{0, 0x8004}}}}) {
        SCOPED_TRACE(c.bytes);
        settledBoard().reset();
        settledBoard().enable("VORX_4270-EV");
        resetLowlevel();
        ASSERT_EQ(init_usb(), 1);
        record();
        EXPECT_EQ(ask(*client, "midframe " + std::to_string(c.bytes)), "ok");
        dac_write(3, 1234, 0);
        EXPECT_FALSE(settledBoard().plugged());
        EXPECT_EQ(settledBoard().dacHistory(), c.latched);
        ASSERT_FALSE(settledBoard().calls().empty());
        const vboard::DriverCall &cut = settledBoard().calls().front();
        EXPECT_EQ(cut.kind, vboard::DriverCall::Write);
        EXPECT_EQ(cut.bytes.size(), 36u);
        EXPECT_EQ(cut.status, FT_IO_ERROR);
    }
}

TEST_F(BoardControlSocketTest, RefusesWhatIsNoCommandAndLeavesTheBoardAlone)
{
    const std::pair<const char *, const char *> cases[] = {
        {"", "error unknown command"},
        {"frobnicate", "error unknown command"},
        {"replug", "error unknown command"},
        {"state now", "error unknown command"},
        {"replug 9", "error unknown command"},
        {"replug 1e3", "error unknown command"},
        {"midframe -1", "error unknown command"},
        {"burst 100", "error unsupported"},
        {"hang 100", "error unsupported"},
        {"hang 100 unplug", "error unsupported"},
    };
    for (const auto &[line, reply] : cases)
        EXPECT_EQ(ask(*client, line), reply) << line;
    EXPECT_TRUE(settledBoard().plugged());
}

TEST_F(BoardControlSocketTest, AnOverlongLineIsRefusedAndItsClientDisconnected)
{
    const std::string longest =
        "state" + std::string(board_window::BoardControlSocket::kMaxLineLength - 5, ' ');
    EXPECT_EQ(ask(*client, longest), kPowerOnState);
    EXPECT_EQ(ask(*client, longest + " "), "error line too long");
    EXPECT_TRUE(disconnects(*client));

    auto flooding = connectTo(socketPathIn(directory));
    flooding->write(QByteArray(100000, 'x'));
    EXPECT_EQ(readLine(*flooding), "error line too long");
    EXPECT_TRUE(disconnects(*flooding));

    EXPECT_EQ(ask(*connectTo(socketPathIn(directory)), "state"), kPowerOnState);
}

TEST_F(BoardControlSocketTest, ClientsBeyondTheLimitAreTurnedAway)
{
    std::vector<std::unique_ptr<QLocalSocket>> others;
    for (int i = 1; i < board_window::BoardControlSocket::kMaxClients; ++i) {
        others.push_back(connectTo(socketPathIn(directory)));
        EXPECT_EQ(ask(*others.back(), "plug"), "ok");
    }
    auto oneTooMany = connectTo(socketPathIn(directory));
    EXPECT_EQ(readLine(*oneTooMany), "error too many clients");
    EXPECT_TRUE(disconnects(*oneTooMany));

    client->disconnectFromServer();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            return socket.findChildren<QLocalSocket *>().size() ==
                   board_window::BoardControlSocket::kMaxClients - 1;
        },
        kTimeoutMs));
    EXPECT_EQ(ask(*connectTo(socketPathIn(directory)), "plug"), "ok");
}

class BoardControlInProgramTest : public ProgramTest
{
  protected:
    void TearDown() override
    {
        unsetenv("VORX_VIRTUAL_BOARD_CONTROL");
        ProgramTest::TearDown();
    }
};

TEST_F(BoardControlInProgramTest, TheProgramListensWhileItRunsWhenTheVariableNamesAPath)
{
    const std::string path = socketPathIn(directory);
    setenv("VORX_VIRTUAL_BOARD_CONTROL", path.c_str(), 1);
    settledBoard().enable("VORX_4270-EV");
    std::string stateInProgram;
    runProgram([&path, &stateInProgram] { stateInProgram = ask(*connectTo(path), "state"); });
    EXPECT_EQ(stateInProgram.rfind("plugged 1 bitmode 1 mask 0xBF setup 1 1 reg ", 0), 0u) << stateInProgram;
    EXPECT_EQ(stateInProgram, board_window::boardStateLine());

    QLocalSocket afterQuit;
    afterQuit.connectToServer(QString::fromStdString(path));
    EXPECT_FALSE(afterQuit.waitForConnected(kTimeoutMs));
}

} // namespace
