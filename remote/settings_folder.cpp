#include "remote/settings_folder.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>

namespace remote
{
namespace
{

constexpr std::string_view kSettingsSuffix = ".cfg";

// Links are followed as long as they stay beneath the folder; never links
// of /proc, which could lead anywhere.
constexpr uint64_t kStayBeneath = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
// No link at all is followed.
constexpr uint64_t kNoLinks = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;

bool isSettingsName(std::string_view name)
{
    return name.size() > kSettingsSuffix.size() && name.ends_with(kSettingsSuffix);
}

// A name the catalog can give back as it is: printable ASCII, and no comma
// or quote, which would split or end its field.
bool isListable(std::string_view name)
{
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return c > ' ' && c < 127 && c != ',' && c != '"'; });
}

struct DirectoryCloser {
    void operator()(DIR *directory) const { ::closedir(directory); }
};

} // namespace

bool isPlainRelativeName(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.back() == '/')
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        const size_t slash = std::min(name.find('/', start), name.size());
        if (name.substr(start, slash - start) == "..")
            return false;
        start = slash + 1;
    }
    return true;
}

std::shared_ptr<SettingsFolder> SettingsFolder::open(const std::string &path, int *failure)
{
    FileDescriptor root(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!root.valid()) {
        *failure = errno;
        return nullptr;
    }
    return std::shared_ptr<SettingsFolder>(new SettingsFolder(std::move(root)));
}

std::shared_ptr<SettingsFolder> SettingsFolder::workingDirectory()
{
    int failure = 0;
    if (auto folder = open(".", &failure))
        return folder;
    return std::shared_ptr<SettingsFolder>(new SettingsFolder(FileDescriptor()));
}

FileDescriptor SettingsFolder::openBeneath(std::string_view name, int flags, uint64_t resolve,
                                           int *failure) const
{
    if (!root_.valid()) {
        *failure = EBADF;
        return FileDescriptor();
    }
    open_how how{};
    how.flags = static_cast<uint64_t>(flags | O_CLOEXEC);
    how.resolve = resolve;
    const std::string text(name);
    const long fd = ::syscall(SYS_openat2, root_.get(), text.c_str(), &how, sizeof how);
    *failure = fd < 0 ? errno : 0;
    return FileDescriptor(fd < 0 ? -1 : static_cast<int>(fd));
}

// Opened without blocking, so that a FIFO in the folder holds nothing up;
// whoever reads the file checks that it is a regular one.
FolderFile SettingsFolder::openForReading(std::string_view name) const
{
    FolderFile file;
    if (!isPlainRelativeName(name)) {
        file.failure = EXDEV;
        return file;
    }
    file.fd = openBeneath(name, O_RDONLY | O_NONBLOCK, kStayBeneath, &file.failure);
    return file;
}

// The file's own folder is held open, so nothing done to the folders on the
// way while the file is written can redirect it.
FolderPlace SettingsFolder::placeForWriting(std::string_view name) const
{
    FolderPlace place;
    if (!isPlainRelativeName(name)) {
        place.failure = EXDEV;
        return place;
    }
    const size_t slash = name.rfind('/');
    const std::string_view folder = slash == std::string_view::npos ? "." : name.substr(0, slash);
    place.folder = openBeneath(folder, O_PATH | O_DIRECTORY, kNoLinks, &place.failure);
    if (place.folder.valid())
        place.name = std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
    return place;
}

std::vector<CatalogEntry> SettingsFolder::settingsFiles() const
{
    std::vector<CatalogEntry> files;
    const int listing = root_.valid() ? ::openat(root_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (listing < 0)
        return files;
    const std::unique_ptr<DIR, DirectoryCloser> directory(::fdopendir(listing));
    if (!directory) {
        ::close(listing);
        return files;
    }
    while (const dirent *entry = ::readdir(directory.get())) {
        const std::string_view name = entry->d_name;
        if (!isSettingsName(name) || !isListable(name))
            continue;
        int failure = 0;
        const FileDescriptor file = openBeneath(name, O_PATH, kStayBeneath, &failure);
        struct stat status;
        if (file.valid() && ::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode))
            files.push_back({std::string(name), static_cast<uint64_t>(status.st_size)});
        if (files.size() == kMaxCatalogEntries)
            break;
    }
    std::sort(files.begin(), files.end(),
              [](const CatalogEntry &a, const CatalogEntry &b) { return a.name < b.name; });
    return files;
}

uint64_t SettingsFolder::bytesFree() const
{
    struct statvfs space;
    if (!root_.valid() || ::fstatvfs(root_.get(), &space) != 0)
        return 0;
    return static_cast<uint64_t>(space.f_bavail) * space.f_frsize;
}

} // namespace remote
