#include "board_window/board_control_commands.h"

#include <cstdio>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/virtual_board/virtual_board.h"

namespace board_window
{
namespace
{

constexpr int kShortestReplugMs = 10;
constexpr int kLongestReplugMs = 24 * 60 * 60 * 1000;
constexpr const char *kOk = "ok";
constexpr const char *kUnknownCommand = "error unknown command";

std::vector<std::string> wordsOf(const std::string &line)
{
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// A whole decimal number from lowest to highest; none for anything else.
std::optional<int> numberIn(const std::string &text, int lowest, int highest)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int number = std::stoi(text);
    if (number < lowest || number > highest)
        return std::nullopt;
    return number;
}

} // namespace

BoardControlCommands::BoardControlCommands()
{
    plugBackIn_.setSingleShot(true);
    QObject::connect(&plugBackIn_, &QTimer::timeout, [] { vboard::boardInUse().plug(); });
}

std::string BoardControlCommands::run(const std::string &line)
{
    const std::vector<std::string> words = wordsOf(line);
    const std::string command = words.empty() ? std::string() : words[0];
    const size_t arguments = words.size() - (words.empty() ? 0 : 1);
    if (command == "replug" && arguments == 1)
        return replug(words[1]);
    if (command == "unplug" && arguments == 0)
        return unplug();
    if (command == "plug" && arguments == 0)
        return plug();
    if (command == "midframe" && arguments == 1)
        return cutNextWrite(words[1]);
    if (command == "state" && arguments == 0)
        return boardStateLine();
    if (command == "burst" || command == "hang")
        return "error unsupported";
    return kUnknownCommand;
}

std::string BoardControlCommands::replug(const std::string &milliseconds)
{
    const std::optional<int> ms = numberIn(milliseconds, kShortestReplugMs, kLongestReplugMs);
    if (!ms)
        return kUnknownCommand;
    vboard::boardInUse().unplug();
    plugBackIn_.start(*ms);
    return kOk;
}

std::string BoardControlCommands::unplug()
{
    plugBackIn_.stop();
    vboard::boardInUse().unplug();
    return kOk;
}

std::string BoardControlCommands::plug()
{
    plugBackIn_.stop();
    vboard::boardInUse().plug();
    return kOk;
}

std::string BoardControlCommands::cutNextWrite(const std::string &bytes)
{
    const std::optional<int> count = numberIn(bytes, 0, 999999999);
    if (!count)
        return kUnknownCommand;
    vboard::boardInUse().cutNextWrite(static_cast<uint32_t>(*count));
    return kOk;
}

std::string boardStateLine()
{
    const vboard::VirtualBoard &board = vboard::boardInUse();
    char head[96];
    std::snprintf(head, sizeof head, "plugged %d bitmode %u mask 0x%02X setup %d %d reg %08X dac",
                  board.plugged() ? 1 : 0, board.bitMode(), board.outputMask(), board.dacSetUp(0) ? 1 : 0,
                  board.dacSetUp(1) ? 1 : 0, board.controlRegister());
    std::string line = head;
    for (int channel = 0; channel < vboard::kDacChannels; ++channel)
        line += " " + std::to_string(board.dacCode(channel));
    return line;
}

} // namespace board_window
