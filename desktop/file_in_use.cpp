#include "desktop/file_in_use.h"

#include "src/app/state.h"
#include "ui/file_types.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace desktop
{
namespace
{

constexpr const char *kNoteName = "settings file";
// A longer name is shown with its middle left out, so that the note leaves
// the strip's messages their room.
constexpr std::size_t kLongestNameShown = 40;

std::string shortened(const std::string &name)
{
    if (name.size() <= kLongestNameShown)
        return name;
    const std::size_t half = (kLongestNameShown - 3) / 2;
    return name.substr(0, half) + "..." + name.substr(name.size() - half);
}

bool sameSettings(const std::vector<SettingsEntry> &a, const std::vector<SettingsEntry> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].value != b[i].value)
            return false;
    return true;
}

} // namespace

std::string fileInUseNote(const std::string &path, bool modified)
{
    return "Settings: " + shortened(ui::fileName(path)) + (modified ? " (modified)" : "");
}

// Every change of a setting reaches a callback: the person's, a remote
// command's, a macro's. A restore sets the panel without one and is followed
// by use().
FileInUse::FileInUse()
    : listener_(ui::addControlEventListener(
          [this](int, int, int) { ui::redrawOnce(&comparison_, [this] { refresh(); }); }))
{
}

FileInUse::~FileInUse()
{
    ui::removeControlEventListener(listener_);
    ui::setPanelStatusNote(PANELMAIN, kNoteName, "");
}

void FileInUse::use(const std::string &path)
{
    path_ = path;
    taken_ = PanelSettingsEntries();
    modified_ = false;
    show();
}

void FileInUse::refresh()
{
    if (path_.empty())
        return;
    const bool modified = !sameSettings(PanelSettingsEntries(), taken_);
    if (modified == modified_)
        return;
    modified_ = modified;
    show();
}

void FileInUse::show() const
{
    ui::setPanelStatusNote(PANELMAIN, kNoteName, fileInUseNote(path_, modified_));
}

} // namespace desktop
