#include "tests/usb_emulation/control_commands.h"

#include "platform/virtual_board/control_protocol.h"

namespace usbemu
{
namespace
{

std::string carryOut(const vboard::ControlCommand &command, ChipController &controller,
                     ChipController::Clock::time_point now)
{
    using Kind = vboard::ControlCommand::Kind;
    const std::chrono::milliseconds ms(command.number);
    switch (command.kind) {
    case Kind::Replug:
        controller.replug(ms, now);
        break;
    case Kind::Unplug:
        controller.unplug();
        break;
    case Kind::Plug:
        controller.plug();
        break;
    case Kind::Burst:
        controller.burst(ms, now);
        break;
    case Kind::Hang:
        controller.hang(ms, command.thenUnplug, now);
        break;
    case Kind::Midframe:
        controller.leaveDuringWrite(command.number);
        break;
    case Kind::State:
        return describeState(controller);
    case Kind::Adc:
        controller.chip().withBoard([&command](vboard::BoardModel &board) {
            board.setAdcInput(static_cast<int>(command.channel), command.number / 1e6);
        });
        break;
    }
    return vboard::kDone;
}

} // namespace

std::string answerCommand(const std::string &line, ChipController &controller,
                          ChipController::Clock::time_point now)
{
    const std::optional<vboard::ControlCommand> command = vboard::parseControlCommand(line);
    return command ? carryOut(*command, controller, now) : vboard::kUnknownCommand;
}

std::string describeState(ChipController &controller)
{
    EmulatedFtdiChip &chip = controller.chip();
    vboard::ReportedState state{controller.plugged(), chip.bitMode(), chip.bitMask(), {}, 0, {}};
    chip.withBoard([&state](vboard::BoardModel &board) {
        state.dacSetUp = {board.dacSetUp(0), board.dacSetUp(1)};
        state.controlRegister = board.controlRegister();
        for (int channel = 0; channel < vboard::kDacChannels; ++channel)
            state.dacCodes[static_cast<size_t>(channel)] = board.dacCode(channel);
    });
    return vboard::stateLine(state);
}

} // namespace usbemu
