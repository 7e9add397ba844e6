/*
 * Turns recorded driver calls and a bus log into lines of text, keeps such lines in a file, and
 * tells where a new set first departs from the stored one. A call becomes a name, its argument in
 * a form that suits the kind, and its status if it failed. The writer and the reader agree on the
 * '#' lines at the top, which are counted on reading but not kept. The comparison uses that count
 * to give the line number as an editor shows it.
 */
#include "tests/golden/transcript.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace golden
{
namespace
{

using vboard::DriverCall;

std::string kindName(DriverCall::Kind kind)
{
    switch (kind) {
    case DriverCall::CreateDeviceInfoList:
        return "FT_CreateDeviceInfoList";
    case DriverCall::GetDeviceInfoList:
        return "FT_GetDeviceInfoList";
    case DriverCall::ListDevices:
        return "FT_ListDevices";
    case DriverCall::Open:
        return "FT_Open";
    case DriverCall::Close:
        return "FT_Close";
    case DriverCall::SetBaudRate:
        return "FT_SetBaudRate";
    case DriverCall::SetBitMode:
        return "FT_SetBitMode";
    case DriverCall::GetBitMode:
        return "FT_GetBitMode";
    case DriverCall::Write:
        return "FT_Write";
    case DriverCall::GetDeviceInfo:
        return "FT_GetDeviceInfo";
    case DriverCall::IoCtl:
        return "FT_IoCtl";
    }
    // A kind without a case above still gets its number, so two different unknown kinds give
    // different lines.
    return "FT_? " + std::to_string(kind);
}

std::string statusName(FT_STATUS status)
{
    switch (status) {
    case FT_OK:
        return "FT_OK";
    case FT_INVALID_HANDLE:
        return "FT_INVALID_HANDLE";
    case FT_DEVICE_NOT_FOUND:
        return "FT_DEVICE_NOT_FOUND";
    case FT_DEVICE_NOT_OPENED:
        return "FT_DEVICE_NOT_OPENED";
    case FT_IO_ERROR:
        return "FT_IO_ERROR";
    case FT_INVALID_PARAMETER:
        return "FT_INVALID_PARAMETER";
    case FT_INVALID_BAUD_RATE:
        return "FT_INVALID_BAUD_RATE";
    case FT_OTHER_ERROR:
        return "FT_OTHER_ERROR";
    }
    return "status " + std::to_string(status);
}

// The digits are a minimum width, padded with zeros: 5 in two digits is "05", while 0x123 in two
// digits stays "123".
std::string hex(uint32_t value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*x", digits, value);
    return text;
}

std::string hexBytes(const std::vector<uint8_t> &bytes)
{
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes)
        text += hex(byte, 2);
    return text;
}

// What each kind of call carries in its argument, as text.
std::string arguments(const DriverCall &call)
{
    switch (call.kind) {
    case DriverCall::CreateDeviceInfoList:
    case DriverCall::GetDeviceInfoList:
    case DriverCall::Open:
    case DriverCall::SetBaudRate:
        return " " + std::to_string(call.arg);
    case DriverCall::ListDevices:
        return " flags " + hex(call.arg, 8);
    case DriverCall::SetBitMode:
        // The mask sits in bits 8 to 15 and the mode in the low byte: 0xbf01 gives "mask bf mode
        // 01".
        return " mask " + hex(call.arg >> 8 & 0xFF, 2) + " mode " + hex(call.arg & 0xFF, 2);
    case DriverCall::GetBitMode:
        return " pins " + hex(call.arg, 2);
    case DriverCall::Write:
        return " " + std::to_string(call.arg) + (call.bytes.empty() ? "" : " " + hexBytes(call.bytes));
    case DriverCall::IoCtl:
        return " code " + hex(call.arg, 8);
    case DriverCall::Close:
    case DriverCall::GetDeviceInfo:
        return "";
    }
    return "";
}

std::string describedLine(const std::vector<std::string> &lines, size_t index)
{
    return index < lines.size() ? lines[index] : "(the transcript ends)";
}

} // namespace

std::string driverCallLine(const DriverCall &call)
{
    std::string line = kindName(call.kind) + arguments(call);
    if (call.status != FT_OK)
        line += " -> " + statusName(call.status);
    return line;
}

std::vector<std::string> transcriptLines(const std::vector<DriverCall> &calls,
                                         const std::vector<std::string> &busLog)
{
    // The headings are lines of the transcript too, so they are compared and counted, and an empty
    // bus log still leaves its heading.
    std::vector<std::string> lines{"[driver calls]"};
    for (const DriverCall &call : calls)
        lines.push_back(driverCallLine(call));
    lines.push_back("[bus log]");
    lines.insert(lines.end(), busLog.begin(), busLog.end());
    return lines;
}

std::vector<std::string> linesFrom(const std::filesystem::path &file, std::uintmax_t offset)
{
    std::ifstream in(file, std::ios::binary);
    // An offset inside a line makes the rest of that line the first one returned. On a file that
    // did not open, the reads below fail and the result is empty.
    in.seekg(static_cast<std::streamoff>(offset));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::optional<StoredTranscript> readTranscript(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    // A file that opens but is empty gives a transcript without lines, not nullopt.
    if (!in)
        return std::nullopt;
    StoredTranscript stored;
    bool inHeader = true;
    for (std::string line; std::getline(in, line);) {
        // The first line without '#' ends the header for good; a later one that starts with '#'
        // belongs to the transcript. After two header lines firstLineNumber is 3.
        if (inHeader && line.starts_with("#")) {
            ++stored.firstLineNumber;
            continue;
        }
        inHeader = false;
        stored.lines.push_back(line);
    }
    return stored;
}

bool writeTranscript(const std::filesystem::path &file, const std::vector<std::string> &header,
                     const std::vector<std::string> &lines)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const std::string &line : header)
        out << "# " << line << '\n';
    for (const std::string &line : lines)
        out << line << '\n';
    // Output is buffered, so a write error may show only here; the state is tested after the
    // flush. A failed open also ends in false.
    out.flush();
    return static_cast<bool>(out);
}

std::optional<std::string> firstDifference(const std::filesystem::path &file, const StoredTranscript &stored,
                                           const std::vector<std::string> &now)
{
    // Given both ends, mismatch stops where the shorter list ends. Equality therefore needs both
    // iterators at their ends, or a transcript that merely grew would pass.
    const auto differs = std::mismatch(stored.lines.begin(), stored.lines.end(), now.begin(), now.end());
    if (differs.first == stored.lines.end() && differs.second == now.end())
        return std::nullopt;
    const size_t index = static_cast<size_t>(differs.first - stored.lines.begin());
    // The index can be one past the end of the shorter list, which describedLine answers with a
    // placeholder.
    const std::string was = describedLine(stored.lines, index);
    const std::string is = describedLine(now, index);
    // Counts the characters both lines share: "FT_Write 3" and "FT_Write 4" share nine, reported
    // below as column 10.
    const size_t column =
        static_cast<size_t>(std::mismatch(was.begin(), was.end(), is.begin(), is.end()).first - was.begin());
    std::ostringstream text;
    text << file.string() << ":" << stored.firstLineNumber + index << ": first difference, at column "
         << column + 1 << " (transcript line " << index + 1 << " of " << stored.lines.size() << " stored, "
         << now.size() << " now)\n  stored: " << was << "\n  now:    " << is;
    return text.str();
}

} // namespace golden
