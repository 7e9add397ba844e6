#include "board_window/board_control_commands.h"

#include "platform/virtual_board/virtual_board.h"

namespace board_window
{
namespace
{

constexpr const char *kUnsupported = "error unsupported";

} // namespace

BoardControlCommands::BoardControlCommands()
{
    plugBackIn_.setSingleShot(true);
    QObject::connect(&plugBackIn_, &QTimer::timeout, [] { vboard::boardInUse().plug(); });
}

std::string BoardControlCommands::run(const std::string &line)
{
    const std::optional<vboard::ControlCommand> command = vboard::parseControlCommand(line);
    return command ? carryOut(*command) : vboard::kUnknownCommand;
}

std::string BoardControlCommands::carryOut(const vboard::ControlCommand &command)
{
    using Kind = vboard::ControlCommand::Kind;
    switch (command.kind) {
    case Kind::Replug:
        replug(command.number);
        return vboard::kDone;
    case Kind::Unplug:
        unplug();
        return vboard::kDone;
    case Kind::Plug:
        plug();
        return vboard::kDone;
    case Kind::Midframe:
        vboard::boardInUse().cutNextWrite(command.number);
        return vboard::kDone;
    case Kind::State:
        return boardStateLine();
    case Kind::Adc:
        vboard::boardInUse().setAdcInput(static_cast<int>(command.channel), command.number / 1e6);
        return vboard::kDone;
    case Kind::Burst:
    case Kind::Hang:
        break;
    }
    return kUnsupported; // faults of the emulated chip only
}

void BoardControlCommands::replug(uint32_t milliseconds)
{
    vboard::boardInUse().unplug();
    plugBackIn_.start(static_cast<int>(milliseconds));
}

void BoardControlCommands::unplug()
{
    plugBackIn_.stop();
    vboard::boardInUse().unplug();
}

void BoardControlCommands::plug()
{
    plugBackIn_.stop();
    vboard::boardInUse().plug();
}

std::string boardStateLine()
{
    const vboard::VirtualBoard &board = vboard::boardInUse();
    vboard::ReportedState state{board.plugged(),         board.bitMode(),
                                board.outputMask(),      {board.dacSetUp(0), board.dacSetUp(1)},
                                board.controlRegister(), {}};
    for (int channel = 0; channel < vboard::kDacChannels; ++channel)
        state.dacCodes[static_cast<size_t>(channel)] = board.dacCode(channel);
    return vboard::stateLine(state);
}

} // namespace board_window
