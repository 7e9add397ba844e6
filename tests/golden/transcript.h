// A golden transcript: what the program made the driver interface do in one
// scenario, one line per driver call in the order the calls were made, then
// the bus log the bus monitor decoded from them. Stored as a text file whose
// leading lines starting with '#' say how it was made; the lines after them
// are the transcript.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/virtual_board/virtual_board.h"

namespace golden
{

// "FT_Write 36 0a0b...", "FT_SetBitMode mask bf mode 01", ...; a call that
// failed ends with its status, "-> FT_IO_ERROR".
std::string driverCallLine(const vboard::DriverCall &call);

// The section of driver calls, then the section of the bus log.
std::vector<std::string> transcriptLines(const std::vector<vboard::DriverCall> &calls,
                                         const std::vector<std::string> &busLog);

// The lines of a text file from a byte offset on; none when it cannot be read.
std::vector<std::string> linesFrom(const std::filesystem::path &file, std::uintmax_t offset);

struct StoredTranscript {
    std::vector<std::string> lines;
    size_t firstLineNumber = 1; // the file's line number of lines[0]
};

// The transcript a golden file holds; none when the file cannot be read.
std::optional<StoredTranscript> readTranscript(const std::filesystem::path &file);

// Writes the header (each line given its "# ") and the transcript.
bool writeTranscript(const std::filesystem::path &file, const std::vector<std::string> &header,
                     const std::vector<std::string> &lines);

// Where the transcript made now first leaves the stored one, told with the
// file's line number, the column and both lines; none when they are equal.
std::optional<std::string> firstDifference(const std::filesystem::path &file, const StoredTranscript &stored,
                                           const std::vector<std::string> &now);

} // namespace golden
