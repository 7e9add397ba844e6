// The virtual boards a text asks for: "DESCRIPTION[:SERIAL]" entries
// separated by commas, as VORX_VIRTUAL_BOARD and --virtual-board hold them
// ("VORX_4270-EV:A1,VORX_4271-EV:B2"). An entry without a serial number gets
// "VB00000n", n its place in the list, so that a description alone keeps the
// serial number VB000001.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vboard
{

constexpr size_t kMaxBoards = 8;

struct BoardEntry {
    std::string description;  // 1 to 63 characters
    std::string serialNumber; // 1 to 15 characters, unique in the list
};

// The entries of the text; nullopt, with *problem saying why, when it is not
// such a list or asks for more than kMaxBoards boards.
std::optional<std::vector<BoardEntry>> parseBoardList(const std::string &text, std::string *problem);

} // namespace vboard
