#include "platform/virtual_board/virtual_board_list.h"

#include <algorithm>

namespace vboard
{
namespace
{

constexpr size_t kLongestDescription = 63;
constexpr size_t kLongestSerialNumber = 15;

std::vector<std::string> splitAtCommas(const std::string &text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
        if (parts.size() > kMaxBoards)
            return parts;
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::optional<BoardEntry> entryOf(const std::string &part, size_t place, std::string *problem)
{
    const size_t colon = part.find(':');
    BoardEntry entry{part.substr(0, colon), colon == std::string::npos ? "VB00000" + std::to_string(place + 1)
                                                                       : part.substr(colon + 1)};
    if (entry.description.empty() || entry.description.size() > kLongestDescription) {
        *problem = "a board's description has 1 to 63 characters: \"" + part + "\"";
        return std::nullopt;
    }
    if (entry.serialNumber.empty() || entry.serialNumber.size() > kLongestSerialNumber ||
        entry.serialNumber.find(':') != std::string::npos) {
        *problem = "a board's serial number has 1 to 15 characters: \"" + part + "\"";
        return std::nullopt;
    }
    return entry;
}

} // namespace

std::optional<std::vector<BoardEntry>> parseBoardList(const std::string &text, std::string *problem)
{
    const std::vector<std::string> parts = splitAtCommas(text);
    if (parts.size() > kMaxBoards) {
        *problem = "at most 8 virtual boards";
        return std::nullopt;
    }
    std::vector<BoardEntry> entries;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::optional<BoardEntry> entry = entryOf(parts[i], i, problem);
        if (!entry)
            return std::nullopt;
        const auto sameSerial = [&entry](const BoardEntry &e) {
            return e.serialNumber == entry->serialNumber;
        };
        if (std::any_of(entries.begin(), entries.end(), sameSerial)) {
            *problem = "two virtual boards with the serial number " + entry->serialNumber;
            return std::nullopt;
        }
        entries.push_back(std::move(*entry));
    }
    return entries;
}

} // namespace vboard
