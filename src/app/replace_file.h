// Replacing a file's contents so that the file is never seen half written:
// the new contents go to a temporary file beside it, which is flushed to the
// disk and then renamed over the file.
#pragma once

#include <string>
#include <string_view>

// Returns true when path holds exactly contents. On false the file at path
// is as it was before the call and no temporary file is left behind. A file
// that is replaced keeps its permission bits; a new one gets the usual ones.
bool replaceFileContents(const std::string &path, std::string_view contents);
