// The protocol of a board's control socket, which the virtual board and the
// emulated chip both serve: one command a line, one answer line each.
//
//   replug MS          pull the plug now, plug it in again after MS ms, at
//                      power-on (kShortestReplugMs <= MS <= kLongestTimeMs)
//   unplug             pull the plug (it stays out until plug or replug)
//   plug               plug it in again, at power-on
//   burst MS           every transfer fails for MS ms, then the plug is
//                      pulled (MS <= kLongestTimeMs)
//   hang MS [unplug]   nothing answers for MS ms, then it answers again or
//                      the plug is pulled (MS <= kLongestTimeMs)
//   midframe N         the next write hands the board its first N bytes, then
//                      the plug is pulled and the write fails
//   adc C UV           ADC input C (0 .. 3; 3 is the die temperature's) is
//                      UV microvolts from now on (UV <= kAdcFullScaleMicrovolts)
//   state              plugged P bitmode M mask 0xHH setup A B reg HHHHHHHH dac D0 ... D15
//
// Words are separated by blanks; a number is 1 to 9 decimal digits alone. A
// command carried out answers kDone (state answers the state line); anything
// else, a bad or missing number included, answers kUnknownCommand. Which
// commands a server can carry out is its own affair.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/virtual_board/board_model.h"

namespace vboard
{

struct ControlCommand {
    enum class Kind { Replug, Unplug, Plug, Burst, Hang, Midframe, State, Adc };
    Kind kind;
    uint32_t number =
        0; // the milliseconds of replug, burst and hang; the bytes of midframe; adc's microvolts
    bool thenUnplug = false; // hang MS unplug
    uint32_t channel = 0;    // adc's input
};

constexpr uint32_t kShortestReplugMs = 10;
constexpr uint32_t kLongestTimeMs = 24 * 60 * 60 * 1000; // a day
constexpr uint32_t kAdcFullScaleMicrovolts = 4095750;    // the ADC converts 0 V to 4.09575 V

constexpr const char *kDone = "ok";
constexpr const char *kUnknownCommand = "error unknown command";

// A line holds at most this many bytes before its line feed; a longer one is
// answered kLineTooLong and its client let go.
constexpr size_t kMaxControlLineLength = 256;
constexpr const char *kLineTooLong = "error line too long";

// The command the line holds; none when it holds no command.
std::optional<ControlCommand> parseControlCommand(std::string_view line);

// What the state command reports.
struct ReportedState {
    bool plugged = false;
    uint8_t bitMode = 0;
    uint8_t outputMask = 0;
    std::array<bool, 2> dacSetUp{};
    uint32_t controlRegister = 0;
    std::array<int, kDacChannels> dacCodes{};
};

// The answer to state.
std::string stateLine(const ReportedState &state);

} // namespace vboard
