// The one folder in which the remote interface reads and writes settings
// files. A name is taken relative to it and may not leave it: an absolute
// name or a ".." component is refused. The kernel resolves every name
// beneath the folder's open descriptor (openat2 with RESOLVE_BENEATH), so a
// folder renamed or a link changed while a name is resolved cannot lead out
// of it. A file is read through symbolic links that stay inside the folder;
// a file is written only where no symbolic link lies on its way, neither a
// folder's nor its own, so that nobody who may write in the folder can turn
// a save into a write elsewhere.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "remote/file_descriptor.h"

namespace remote
{

// A file found in the folder, or the reason it was not.
struct FolderFile {
    FileDescriptor fd;
    int failure = 0; // an errno value; EXDEV: the name leads out of the folder
};

// Where a file is to be written: its own folder, open, and its name there;
// or the reason there is no such place.
struct FolderPlace {
    FileDescriptor folder;
    std::string name;
    int failure = 0; // an errno value; EXDEV: out of the folder; ELOOP: through a link
};

struct CatalogEntry {
    std::string name;
    uint64_t size = 0;
};

// Whether a name given by a client may be looked up in the folder at all:
// not empty, not absolute, no ".." component, not ending in '/'.
bool isPlainRelativeName(std::string_view name);

class SettingsFolder
{
  public:
    static constexpr size_t kMaxCatalogEntries = 1000;

    // The folder at path, opened now; nullptr with *failure (errno) when it
    // is not a folder that can be opened.
    static std::shared_ptr<SettingsFolder> open(const std::string &path, int *failure);
    // The working directory; one that cannot be opened refuses every name.
    static std::shared_ptr<SettingsFolder> workingDirectory();

    // The file, opened for reading; it must exist inside the folder.
    FolderFile openForReading(std::string_view name) const;
    // The place to write the file: the folder it goes in, reached through no
    // symbolic link. Whoever writes there writes the name relative to that
    // folder and follows no link either (replaceFileInFolder).
    FolderPlace placeForWriting(std::string_view name) const;

    // The regular files named *.cfg directly in the folder (links resolving
    // to one inside it included), by name, at most kMaxCatalogEntries.
    std::vector<CatalogEntry> settingsFiles() const;
    // Bytes free for an unprivileged user on the folder's file system.
    uint64_t bytesFree() const;

  private:
    explicit SettingsFolder(FileDescriptor root) : root_(std::move(root)) {}

    FileDescriptor openBeneath(std::string_view name, int flags, uint64_t resolve, int *failure) const;

    FileDescriptor root_;
};

} // namespace remote
