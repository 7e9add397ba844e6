// The temporary files a save writes beside the file it replaces, and the
// removal of those that a killed save left behind.
//
// A temporary file for "settings.cfg" is named ".settings.cfg.vorx-save-"
// and twelve characters of [0-9a-z], a name no person chooses, and only names
// of exactly that form are ever removed. The save that writes one holds an
// exclusive flock on it from its creation until it has been renamed over the
// file, so a second save at the same time (another copy of the program in the
// same folder) never removes it: a leftover is removed only when it can be
// locked without waiting and was last changed kStaleSeconds ago or more.
#pragma once

#include <string>

namespace save_temporaries
{

constexpr int kStaleSeconds = 60;

// Creates a new, empty, locked temporary file for baseName in the folder
// open as folderFd and returns its descriptor, or -1 with errno set; *name
// is its name in the folder. A name someone has already put there (a file
// or a symbolic link) is never opened: another is tried.
int create(int folderFd, const std::string &baseName, std::string *name);

// Whether name is one that create gives for baseName.
bool isTemporaryName(const std::string &name, const std::string &baseName);

// Removes the temporary files for baseName in the folder open as folderFd
// that no save is writing. Only regular files are removed, never what a
// symbolic link of such a name points to.
void removeLeftBehind(int folderFd, const std::string &baseName);

} // namespace save_temporaries
