#include "tests/usb_emulation/control_commands.h"

#include <cstdio>
#include <optional>
#include <sstream>
#include <vector>

#include "tests/usb_emulation/whole_number.h"

namespace usbemu
{
namespace
{

const std::string kOk = "ok";
const std::string kUnknown = "error unknown command";

std::vector<std::string> wordsOf(const std::string &line)
{
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// The command carried out, or false when the words are none of the commands.
bool carryOut(const std::vector<std::string> &words, ChipController &controller,
              ChipController::Clock::time_point now)
{
    const std::string &name = words.front();
    const size_t count = words.size();
    const std::optional<int> number = count >= 2 ? wholeNumber(words[1]) : std::nullopt;
    const int value = number.value_or(0);
    const std::chrono::milliseconds ms(value);
    if (name == "unplug" && count == 1)
        controller.unplug();
    else if (name == "plug" && count == 1)
        controller.plug();
    else if (name == "replug" && count == 2 && number && ms >= kShortestReplug)
        controller.replug(ms, now);
    else if (name == "burst" && count == 2 && number)
        controller.burst(ms, now);
    else if (name == "hang" && number && (count == 2 || (count == 3 && words[2] == "unplug")))
        controller.hang(ms, count == 3, now);
    else if (name == "midframe" && count == 2 && number)
        controller.leaveDuringWrite(static_cast<uint32_t>(value));
    else
        return false;
    return true;
}

} // namespace

std::string answerCommand(const std::string &line, ChipController &controller,
                          ChipController::Clock::time_point now)
{
    const std::vector<std::string> words = wordsOf(line);
    if (words.size() == 1 && words.front() == "state")
        return describeState(controller);
    if (words.empty() || !carryOut(words, controller, now))
        return kUnknown;
    return kOk;
}

std::string describeState(ChipController &controller)
{
    EmulatedFtdiChip &chip = controller.chip();
    char head[96];
    std::snprintf(head, sizeof head, "plugged %d bitmode %u mask 0x%02X", controller.plugged() ? 1 : 0,
                  chip.bitMode(), chip.bitMask());
    std::string state = head;
    chip.withBoard([&state](vboard::BoardModel &board) {
        char text[64];
        std::snprintf(text, sizeof text, " setup %d %d reg %08X dac", board.dacSetUp(0) ? 1 : 0,
                      board.dacSetUp(1) ? 1 : 0, board.controlRegister());
        state += text;
        for (int channel = 0; channel < vboard::kDacChannels; ++channel)
            state += " " + std::to_string(board.dacCode(channel));
    });
    return state;
}

} // namespace usbemu
