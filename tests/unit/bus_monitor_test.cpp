// The decoded transaction log and the VCD trace of what the board receives.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/bus/bus_monitor.h"
#include "tests/support/settled_link.h"
#include "tests/support/virtual_board_fixture.h"

namespace fs = std::filesystem;

namespace
{

// The monitor writing this log and this trace (either path may be empty).
void monitorWriting(const fs::path &log, const fs::path &vcd)
{
    bus::configureMonitor({{log.string(), "VORX_BUS_LOG"}, {vcd.string(), "VORX_BUS_VCD"}});
}

std::string readFile(const fs::path &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string run(const std::string &command)
{
    std::string output;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        pclose(pipe);
    }
    return output;
}

} // namespace

class BusMonitorTest : public VirtualBoardTest
{
  protected:
    void SetUp() override
    {
        VirtualBoardTest::SetUp();
        dir = fs::temp_directory_path() / ("vorx-bus-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        bus::configureMonitor({});
        fs::remove_all(dir);
        VirtualBoardTest::TearDown();
    }
    fs::path dir;
};

TEST_F(BusMonitorTest, LogHasOneLinePerTransaction)
{
    const fs::path log = dir / "bus.log";
    monitorWriting(log, {});
    settledBoard().setAdcInput(3, 0.362);
    connect();
    dac_write(0, 0, 0);
    dac_write(15, 4095, 1);
    bit_load_ampreg(0x80000001u);
    int raw;
    double value;
    readAdcNow(3, &raw, &value);
    closeUsb();

    const std::string text = readFile(log);
    EXPECT_EQ(text.rfind("RUN ", 0), 0u) << text;
    // Every select is idle from the connection on: the first frame is the first word.
    EXPECT_NE(text.find("OPEN VORX_4270-EV\nDAC 0 8004\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("BAD"), std::string::npos) << text;
    EXPECT_NE(text.find("DAC 0 8004\nDAC 0 900F\nDAC 1 8004\nDAC 1 900F\nDAC 1 7FFF\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("REG 80000001\n"), std::string::npos) << text;
    EXPECT_NE(text.find("ADC 3 1448\n"), std::string::npos) << text;
}

TEST_F(BusMonitorTest, LogKeepsEarlierRunsEachOpenedByItsTimeAndEndedByClose)
{
    const fs::path log = dir / "bus.log";
    std::ofstream(log) << "an earlier run\n";
    for (int run = 0; run < 2; ++run) {
        monitorWriting(log, {});
        connect();
        closeUsb(); // the program forgets the handle at Quit without closing it
    }
    bus::configureMonitor({}); // the end of the second run

    std::istringstream lines(readFile(log));
    std::vector<std::string> kinds;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("RUN ", 0) == 0) {
            // RUN 2026-12-16T06:40:12+0100
            EXPECT_EQ(line.size(), 4u + 24u) << line;
            EXPECT_EQ(line[14], 'T') << line;
        }
        if (line.rfind("DAC", 0) != 0 && line.rfind("BAD", 0) != 0)
            kinds.push_back(line.substr(0, line.find(' ')));
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"an", "RUN", "OPEN", "CLOSE", "RUN", "OPEN", "CLOSE"}));
}

TEST_F(BusMonitorTest, ALogOrTraceThatCannotBeWrittenIsReportedAndTheLinkWorksOn)
{
    monitorWriting(dir, dir / "missing" / "bus.vcd"); // the log a directory
    testing::internal::CaptureStderr();
    bus::monitor();
    const std::string reported = testing::internal::GetCapturedStderr();

    EXPECT_EQ(reported, "vorx-control: no bus log: cannot write VORX_BUS_LOG=" + dir.string() +
                            ": Is a directory\n"
                            "vorx-control: no bus trace: cannot write VORX_BUS_VCD=" +
                            (dir / "missing" / "bus.vcd").string() + ": No such file or directory\n");
    connect();
    bit_load_ampreg(0x80000001u);
    EXPECT_EQ(settledBoard().controlRegister(), 0x80000001u);
}

// Once each protocol has raised its own select, every frame the program
// sends passes every check the chips make.
TEST_F(BusMonitorTest, TheProgramsFramesPassEveryCheck)
{
    const fs::path log = dir / "bus.log";
    monitorWriting(log, {});
    settledBoard().setAdcInput(1, 1.5);
    connect();
    int raw;
    double value;
    dac_write(0, 0, 0);
    bit_load_ampreg(0u);
    readAdcNow(1, &raw, &value);
    const size_t settled = readFile(log).size();

    for (int channel = 0; channel < 16; ++channel)
        dac_write(channel, 0x321 + channel, channel == 15);
    bit_load_ampreg(0xA5A5F00Fu);
    for (int channel = 1; channel <= 3; ++channel)
        readAdcNow(channel, &raw, &value);

    const std::string round = readFile(log).substr(settled);
    EXPECT_EQ(round.find("BAD"), std::string::npos) << round;
    EXPECT_NE(round.find("DAC 1 7330\n"), std::string::npos) << round;
    EXPECT_NE(round.find("REG A5A5F00F\nADC 1 6000\n"), std::string::npos) << round;
    EXPECT_TRUE(settledBoard().dacSetUp(0) && settledBoard().dacSetUp(1));
    EXPECT_EQ(settledBoard().dacOutput(15), 0x330);
}

TEST_F(BusMonitorTest, TraceDecodesAsTheRegisterWordsComplement)
{
    if (run("command -v sigrok-cli").empty())
        GTEST_SKIP() << "sigrok-cli is not installed (the test command installs it)";
    const fs::path vcd = dir / "bus.vcd";
    monitorWriting({}, vcd);
    connect();
    bit_load_ampreg(0u); // closes the stray frame left by the connection
    dac_write(2, 0x5A5, 0);
    bit_load_ampreg(0x80000001u);
    usblink::settle();
    bus::configureMonitor({}); // closes the trace

    const std::string decoded =
        run("sigrok-cli -I vcd -i " + vcd.string() +
            " -P spi:clk=SCLK:mosi=SDA:cs=SEN:cpol=1:cpha=1:wordsize=32:bitorder=lsb-first -A spi=mosi-data "
            "2>&1");
    std::istringstream lines(decoded);
    std::vector<std::string> words;
    for (std::string line; std::getline(lines, line);)
        words.push_back(line.substr(line.find_last_of(' ') + 1));
    ASSERT_GE(words.size(), 2u) << decoded;
    EXPECT_EQ(words[words.size() - 2], "FFFFFFFF") << decoded;
    EXPECT_EQ(words.back(), "7FFFFFFE") << decoded;
}
