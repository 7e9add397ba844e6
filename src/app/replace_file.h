// Writing a file's contents as a plain write would, but so that the file is
// never seen half written: the new contents go to a temporary file beside it,
// which is flushed to the disk and then renamed over the file.
#pragma once

#include <string>
#include <string_view>

// Makes path hold exactly contents. Returns 0, or the errno value that says
// why it could not. A failure through the temporary file leaves the file as
// it was and no temporary file behind; a failed write in place may leave the
// file cut short, as a plain write would.
//
// - A symbolic link is followed: its target is replaced, the link stays.
// - A file that may not be written (no write permission, which root is held
//   to as well) is not written; a replaced file keeps its permission bits.
// - Where no temporary file can be made beside the file, but the file itself
//   can be written, it is written in place (truncated, written, flushed).
// - A file-size limit makes the write fail instead of ending the process.
// - Temporary files that an interrupted replacement left are removed.
int replaceFileContents(const std::string &path, std::string_view contents);
