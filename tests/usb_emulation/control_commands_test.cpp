// The control socket's commands: each known command with good arguments is
// answered ok and acts on the chip, anything else gets the one error, and
// state describes the plug, the port and the board.
#include "tests/usb_emulation/usb_emulation_fixture.h"

#include <cstdio>

#include "tests/usb_emulation/control_commands.h"

using namespace std::chrono_literals;

namespace
{

const std::string kPowerOnState =
    "plugged 1 bitmode 0 mask 0x00 setup 0 0 reg 00000000 dac 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";

} // namespace

class EmulatedControlCommands : public EmulatedUsbTest
{
  protected:
    void SetUp() override
    {
        EmulatedUsbTest::SetUp();
        chip = &plugIn("VORX_4270-EV");
        controller = std::make_unique<usbemu::ChipController>(*testbed, *chip, nullptr);
    }

    std::string answer(const std::string &line, std::chrono::milliseconds at = 0ms)
    {
        return usbemu::answerCommand(line, *controller, t0 + at);
    }

    usbemu::EmulatedFtdiChip *chip = nullptr;
    std::unique_ptr<usbemu::ChipController> controller;
    const usbemu::ChipController::Clock::time_point t0 = usbemu::ChipController::Clock::now();
};

TEST_F(EmulatedControlCommands, KnownCommandsAreAnsweredOkAndAnythingElseIsUnknown)
{
    const struct {
        const char *line;
        const char *reply;
    } cases[] = {
        {"replug 10", "ok"},
        {"replug 9", "error unknown command"},
        {"replug", "error unknown command"},
        {"replug -20", "error unknown command"},
        {"replug 20ms", "error unknown command"},
        {"replug 20 30", "error unknown command"},
        {"unplug", "ok"},
        {"plug", "ok"},
        {"plug now", "error unknown command"},
        {"burst 50", "ok"},
        {"burst", "error unknown command"},
        {"hang 50", "ok"},
        {"hang 50 unplug", "ok"},
        {"hang 50 later", "error unknown command"},
        {"midframe 10", "ok"},
        {"midframe ten", "error unknown command"},
        {"", "error unknown command"},
        {"State", "error unknown command"},
        {"reboot", "error unknown command"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(answer(c.line), c.reply) << '"' << c.line << '"';
        answer("plug");
    }
}

TEST_F(EmulatedControlCommands, TheCommandsTakeTheirTimesAndCounts)
{
    EXPECT_EQ(answer("replug 25"), "ok");
    controller->poll(t0 + 24ms);
    EXPECT_FALSE(controller->plugged());
    controller->poll(t0 + 25ms);
    EXPECT_TRUE(controller->plugged());

    EXPECT_EQ(answer("hang 40 unplug"), "ok");
    EXPECT_FALSE(chip->answering());
    controller->poll(t0 + 39ms);
    EXPECT_TRUE(controller->plugged());
    controller->poll(t0 + 40ms);
    EXPECT_FALSE(controller->plugged());

    EXPECT_EQ(answer("plug"), "ok");
    EXPECT_EQ(answer("midframe 7"), "ok");
    const uint8_t frame[36] = {};
    uint32_t taken = 0;
    chip->bulkOut(frame, sizeof frame, &taken, usbemu::usbNow());
    EXPECT_EQ(taken, 7u);
}

TEST_F(EmulatedControlCommands, StateDescribesThePlugThePortTheSetUpTheRegisterAndEveryDacCode)
{
    EXPECT_EQ(answer("state"), kPowerOnState);

    useCompleteSettings();
    runProgram();
    std::string expected = "plugged 1 bitmode 1 mask 0xBF setup 1 1 reg ";
    chip->withBoard([&expected](vboard::BoardModel &board) {
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08X", board.controlRegister());
        expected += std::string(hex) + " dac";
        for (int channel = 0; channel < vboard::kDacChannels; ++channel)
            expected += " " + std::to_string(board.dacCode(channel));
        EXPECT_NE(board.controlRegister(), 0u);
    });
    EXPECT_EQ(answer("state"), expected);

    answer("unplug");
    EXPECT_EQ(answer("state").rfind("plugged 0 bitmode 1 ", 0), 0u) << answer("state");
}
