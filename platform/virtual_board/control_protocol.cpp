/*
 * Turns a line of text into a checked command and a board's state into its answer line. The first
 * word picks a row of the table, and that row decides which arguments must follow: a channel, then
 * a number, then for one command an optional last word. A word that is missing, out of bounds or
 * left over rejects the whole line, so a caller never sees a partly filled command. Nothing is
 * carried out here and no state is kept between calls.
 */
#include "platform/virtual_board/control_protocol.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace vboard
{
namespace
{

using Kind = ControlCommand::Kind;

constexpr std::string_view kBlanks = " \t\n\v\f\r";
// Nine digits reach 999999999 at most, which fits in 32 bits, so numberIn() can add up digits
// without an overflow check.
constexpr size_t kLongestNumber = 9;
constexpr uint32_t kMostBytes = 999999999; // the largest number of kLongestNumber digits

// One command's words: its name, then a number within bounds when it takes one.
struct Form {
    std::string_view name;
    Kind kind;
    bool takesNumber;
    uint32_t lowest;
    uint32_t highest;
    bool takesChannel = false; // a channel before the number
};

// A new command that takes at most a channel and a number needs only a Kind and a row here; the
// parser has no case for each name.
constexpr Form kForms[] = {
    {"replug", Kind::Replug, true, kShortestReplugMs, kLongestTimeMs},
    {"unplug", Kind::Unplug, false, 0, 0},
    {"plug", Kind::Plug, false, 0, 0},
    {"burst", Kind::Burst, true, 0, kLongestTimeMs},
    {"hang", Kind::Hang, true, 0, kLongestTimeMs}, // and "unplug" after the number, if it ends that way
    {"midframe", Kind::Midframe, true, 0, kMostBytes},
    {"state", Kind::State, false, 0, 0},
    {"adc", Kind::Adc, true, 0, kAdcFullScaleMicrovolts, true},
};

// The words are views into the line and must not outlive it. A blank or empty line gives no words.
std::vector<std::string_view> wordsOf(std::string_view line)
{
    std::vector<std::string_view> words;
    for (size_t start = line.find_first_not_of(kBlanks); start != std::string_view::npos;) {
        // The last word has no blank after it; min() turns the npos into the line's end, and the
        // next search then stops the loop.
        const size_t end = std::min(line.find_first_of(kBlanks, start), line.size());
        words.push_back(line.substr(start, end - start));
        start = line.find_first_not_of(kBlanks, end);
    }
    return words;
}

// Signs, hex and decimal points fail the digit test. Leading zeros count towards the length:
// "000000010" is 10, but one more zero makes it too long.
std::optional<uint32_t> numberIn(std::string_view word, uint32_t lowest, uint32_t highest)
{
    if (word.empty() || word.size() > kLongestNumber ||
        word.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    uint32_t value = 0;
    for (const char digit : word)
        value = value * 10 + static_cast<uint32_t>(digit - '0');
    if (value < lowest || value > highest)
        return std::nullopt;
    return value;
}

const Form *formNamed(std::string_view name)
{
    const auto *form = std::find_if(std::begin(kForms), std::end(kForms),
                                    [name](const Form &candidate) { return candidate.name == name; });
    return form == std::end(kForms) ? nullptr : form;
}

} // namespace

std::optional<ControlCommand> parseControlCommand(std::string_view line)
{
    const std::vector<std::string_view> words = wordsOf(line);
    const Form *form = words.empty() ? nullptr : formNamed(words.front());
    if (!form)
        return std::nullopt;
    // Traced for "adc 3 1000000": the channel is 3, the number 1000000, and next ends at 3, the
    // count of words.
    ControlCommand command{form->kind};
    size_t next = 1;
    if (form->takesChannel) {
        const std::optional<uint32_t> channel =
            next < words.size() ? numberIn(words[next], 0, static_cast<uint32_t>(kAdcInputs) - 1)
                                : std::nullopt;
        if (!channel)
            return std::nullopt;
        command.channel = *channel;
        ++next;
    }
    if (form->takesNumber) {
        const std::optional<uint32_t> number =
            next < words.size() ? numberIn(words[next], form->lowest, form->highest) : std::nullopt;
        if (!number)
            return std::nullopt;
        command.number = *number;
        ++next;
    }
    if (form->kind == Kind::Hang && next < words.size() && words[next] == "unplug") {
        command.thenUnplug = true;
        ++next;
    }
    // Leftover words reject the line, so "burst 5 unplug" is no command although "hang 5 unplug"
    // is one.
    if (next != words.size())
        return std::nullopt;
    return command;
}

std::string stateLine(const ReportedState &state)
{
    // The longest head is 58 characters, well within the buffer. It ends without a blank because
    // each code appended below brings its own.
    char head[96];
    std::snprintf(head, sizeof head, "plugged %d bitmode %u mask 0x%02X setup %d %d reg %08X dac",
                  state.plugged ? 1 : 0, static_cast<unsigned>(state.bitMode),
                  static_cast<unsigned>(state.outputMask), state.dacSetUp[0] ? 1 : 0,
                  state.dacSetUp[1] ? 1 : 0, static_cast<unsigned>(state.controlRegister));
    std::string line = head;
    for (const int code : state.dacCodes)
        line += " " + std::to_string(code);
    return line;
}

} // namespace vboard
