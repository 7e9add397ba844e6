// The whole program started on an emulated chip sends what it sends to the
// virtual board, and reads the emulated ADC back.
#include "tests/usb_emulation/usb_emulation_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/bus/bus_monitor.h"
#include "src/app/readback.h"
#include "tests/support/settled_link.h"

namespace
{

namespace fs = std::filesystem;

constexpr double kDieTemperatureInput = 0.362; // ADC channel 3: 32.00 degC
constexpr double kDutyCycleInputs[] = {1.25, 2.5};

std::string readFile(const fs::path &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The bus log's transactions, without the line that dates the run.
std::string transactionsIn(const fs::path &log)
{
    const std::string text = readFile(log);
    return text.rfind("RUN ", 0) == 0 ? text.substr(text.find('\n') + 1) : text;
}

} // namespace

class EmulatedStartup : public EmulatedUsbTest
{
  protected:
    // Starts the program with the complete settings file and reads back once
    // from inside the event loop; returns the die temperature shown.
    std::string startAndReadBack()
    {
        useCompleteSettings();
        std::string temperature;
        runProgram([&temperature] {
            fireTimerSettled(RAW, RAW_CMD_ADC);
            temperature = textValue(PANELMAIN, PANELMAIN_TEMP);
        });
        EXPECT_EQ(messages, std::vector<std::string>{});
        return temperature;
    }
};

TEST_F(EmulatedStartup, SendsTheSameWordsAsOnTheVirtualBoardAndReadsTheDieTemperatureBack)
{
    const fs::path virtualLog = directory / "virtual.log";
    setenv("VORX_BUS_LOG", virtualLog.c_str(), 1); // the program reads it as it starts
    vboard::board().enable("VORX_4270-EV");
    vboard::board().setAdcInput(1, kDutyCycleInputs[0]);
    vboard::board().setAdcInput(2, kDutyCycleInputs[1]);
    vboard::board().setAdcInput(3, kDieTemperatureInput);
    EXPECT_EQ(startAndReadBack(), "32.00 degC");
    unsetenv("VORX_BUS_LOG");
    bus::configureMonitor({}); // the end of the run's log
    const uint32_t virtualRegister = vboard::board().controlRegister();
    vboard::board().reset();

    freshProgram();
    const fs::path emulatedLog = directory / "emulated.log";
    usbemu::EmulatedFtdiChip &chip = plugIn("VORX_4270-EV");
    chip.logTo(std::fopen(emulatedLog.c_str(), "w"), nullptr);
    chip.setAdcInput(1, kDutyCycleInputs[0]);
    chip.setAdcInput(2, kDutyCycleInputs[1]);
    chip.setAdcInput(3, kDieTemperatureInput);
    EXPECT_EQ(startAndReadBack(), "32.00 degC");
    chip.logTo(nullptr, nullptr); // the end of the run's log, as for the virtual board

    const std::string sent = transactionsIn(virtualLog);
    EXPECT_NE(sent.find("REG "), std::string::npos) << sent;
    EXPECT_NE(sent.find("ADC 3 1448\n"), std::string::npos) << sent;
    EXPECT_EQ(transactionsIn(emulatedLog), sent);
    EXPECT_EQ(sent.find("BAD"), std::string::npos) << sent;
    chip.withBoard([virtualRegister](vboard::BoardModel &board) {
        EXPECT_TRUE(board.dacSetUp(0) && board.dacSetUp(1));
        EXPECT_EQ(board.controlRegister(), virtualRegister);
    });
}

// Another program (another user's copy) holds the chip's interface: the
// program is refused as a second copy is, and names the board.
TEST_F(EmulatedStartup, ABoardWhoseChipAnotherProgramHoldsIsRefusedByName)
{
    usbemu::EmulatedFtdiChip &chip = plugIn("VORX_4270-EV");
    chip.setClaimedElsewhere(true);
    testing::internal::CaptureStdout();
    const int status = startProgram();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(printed, "Program Already Running\nMultiple Executions are Disallowed\nBoard " +
                           chip.strings().serialNumber + " is driven by another program\n");
    EXPECT_EQ(chip.bitMode(), 0) << "nothing was sent to the chip";
}
