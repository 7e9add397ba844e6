// Writing a file's contents as a plain write would, but so that the file is
// never seen half written and a save that fails leaves it as it was.
//
// The usual way: the new contents go to a temporary file beside it
// (save_temporaries.h), which is given the file's owner, group and mode,
// flushed to the disk and renamed over the file. Readers see the old file or
// the new one, never a part of either, also across a crash or a power cut.
//
// The file is written in its place instead (in_place_write.h), keeping its
// inode, when replacing it would change what a plain write keeps:
// - it has more than one name (hard links), which a rename would split;
// - the temporary file cannot be given its owner and group (a save by root
//   succeeds; a save by its owner into a group the owner is not in does not);
// - no temporary file can be made beside it (a folder closed to new files)
//   but the file itself can be written.
// Either way a failed save (a full disk, a file-size limit, a write error)
// leaves the previous file byte for byte. Extended attributes and access
// control lists are kept only by the write in place.
#pragma once

#include <string>
#include <string_view>

// Makes path hold exactly contents. Returns 0, or the errno value that says
// why it could not.
//
// - A symbolic link in the last component is followed: its target is
//   replaced, the link stays; the target is then written as
//   replaceFileInFolder writes it, in its folder.
// - A file that may not be written (no write permission, which root is held
//   to as well) is not written.
// - A file-size limit makes the write fail instead of ending the process.
// - Temporary files that an interrupted save left are removed; those of a
//   save still running are not.
int replaceFileContents(const std::string &path, std::string_view contents);

// The same for the file name (one component, not "." or "..") in the folder open as folderFd
// (O_PATH will do), without ever leaving that folder: the file and the
// temporary file are opened beneath the folder's descriptor with no symbolic
// link followed, their status is taken from their descriptors, and the
// temporary file is renamed over the name within the folder. A name that is
// a symbolic link is refused (ELOOP) and what it points to stays untouched;
// one that becomes a link while the save runs is replaced, not followed.
int replaceFileInFolder(int folderFd, const std::string &name, std::string_view contents);
