// The lines of a board's control socket read into commands, and the state
// line, as the virtual board and the emulated chip both answer them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/virtual_board/control_protocol.h"

namespace
{

using vboard::ControlCommand;
using Kind = ControlCommand::Kind;

struct Case {
    std::string line;
    std::optional<ControlCommand> command; // none: "error unknown command"
};

ControlCommand with(Kind kind, uint32_t number = 0, bool thenUnplug = false)
{
    return ControlCommand{kind, number, thenUnplug};
}

TEST(ControlProtocol, ReadsEachCommandWithItsNumberWithinItsBounds)
{
    const Case cases[] = {
        {"replug 10", with(Kind::Replug, 10)},
        {"replug 86400000", with(Kind::Replug, 86400000)},
        {"replug 9", std::nullopt},        // shorter than a real replug
        {"replug 86400001", std::nullopt}, // longer than a day
        {"unplug", with(Kind::Unplug)},
        {"plug", with(Kind::Plug)},
        {"burst 0", with(Kind::Burst, 0)},
        {"burst 50", with(Kind::Burst, 50)},
        {"hang 50", with(Kind::Hang, 50)},
        {"hang 50 unplug", with(Kind::Hang, 50, true)},
        {"midframe 0", with(Kind::Midframe, 0)},
        {"midframe 999999999", with(Kind::Midframe, 999999999)},
        {"state", with(Kind::State)},
        {"  state\t\r", with(Kind::State)},
        {"replug   25", with(Kind::Replug, 25)},
        {"adc 3 362000", ControlCommand{Kind::Adc, 362000, false, 3}},
        {"adc 0 4095750", ControlCommand{Kind::Adc, 4095750, false, 0}},
        {"adc 4 1000", std::nullopt},    // no such input
        {"adc 3 4095751", std::nullopt}, // beyond the ADC's full scale
        {"adc 3", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE('"' + c.line + '"');
        const std::optional<ControlCommand> read = vboard::parseControlCommand(c.line);
        ASSERT_EQ(read.has_value(), c.command.has_value());
        if (!read)
            continue;
        EXPECT_EQ(read->kind, c.command->kind);
        EXPECT_EQ(read->number, c.command->number);
        EXPECT_EQ(read->thenUnplug, c.command->thenUnplug);
        EXPECT_EQ(read->channel, c.command->channel);
    }
}

TEST(ControlProtocol, ReadsNoCommandFromAnythingElse)
{
    const char *lines[] = {
        "",
        "   ",
        "frobnicate",
        "State",
        "reboot",
        // a missing number, a number not in digits alone, more than nine digits
        "replug",
        "burst",
        "hang unplug",
        "replug -20",
        "replug +20",
        "replug 20ms",
        "replug 1e3",
        "midframe ten",
        "midframe 0000000001",
        // a word too many; only "unplug" may end a hang
        "replug 20 30",
        "plug now",
        "state now",
        "unplug 5",
        "hang 50 later",
        "hang 50 unplug unplug",
    };
    for (const char *line : lines)
        EXPECT_FALSE(vboard::parseControlCommand(line).has_value()) << '"' << line << '"';
}

TEST(ControlProtocol, TheStateLineGivesThePlugThePortTheSetUpTheRegisterAndEveryDacCode)
{
    vboard::ReportedState state{true, 1, 0xBF, {true, false}, 0x8000000Au, {}};
    for (int channel = 0; channel < vboard::kDacChannels; ++channel)
        state.dacCodes[static_cast<size_t>(channel)] = channel == 15 ? 4095 : channel;
    EXPECT_EQ(
        vboard::stateLine(state),
        "plugged 1 bitmode 1 mask 0xBF setup 1 0 reg 8000000A dac 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 4095");
    EXPECT_EQ(vboard::stateLine({}),
              "plugged 0 bitmode 0 mask 0x00 setup 0 0 reg 00000000 dac 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
}

} // namespace
