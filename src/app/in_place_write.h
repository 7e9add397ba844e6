// Writing new contents into an existing file, over its own bytes, so that a
// write that fails leaves the file as it was.
//
// Used where the file cannot be replaced by a new one: no new file can be
// made beside it, it has more than one name (hard links), or a new file could
// not be given its owner. The file keeps its inode, owner, group, mode and
// links.
//
// The steps, each undone if a later one fails:
//  1. The previous contents are read into memory (whole; files larger than
//     kMaxInPlaceBytes are refused with EFBIG, as they could not be put back).
//  2. A file that grows has its new length reserved first (posix_fallocate),
//     so a full disk or a file-size limit is met before any byte changes.
//  3. The new contents are written from offset 0, without truncating.
//  4. A file that shrinks is cut to the new length (ftruncate).
//  5. Everything is flushed to the disk (fsync).
// On any failure the overwritten bytes are written back, the length is set
// to the previous one and the file is flushed again, and the first error is
// returned. Putting back only rewrites bytes the file already held, so it
// needs no new space; it can still fail where the disk itself fails (EIO).
//
// What this does not give: a process killed, or a power cut, between steps 2
// and 5 may leave a mix of old bytes, new bytes and the reserved zero bytes.
// Replacing the file through a temporary one (replace_file.h) is preferred
// wherever it is possible.
#pragma once

#include <cstddef>
#include <string_view>

constexpr std::size_t kMaxInPlaceBytes = 1024 * 1024;

// fd is the file open for reading and writing. Returns 0 or the errno value.
int writeInPlace(int fd, std::string_view contents);
