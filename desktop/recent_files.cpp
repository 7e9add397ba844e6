/*
 * Keeps a short list of file names, newest first, in QSettings and mirrors it in a run of menu
 * items. The constructor reads the stored list and shows it; add() reorders the list, stores it
 * and then redraws the menu. An item number maps to a list index by its distance from the first
 * recent item, both when drawing and when looking a file up.
 */
#include "desktop/recent_files.h"

#include <QSettings>
#include <QStringList>
#include <algorithm>
#include <filesystem>

#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace desktop
{
namespace
{

constexpr const char *kOrganisation = "Vorxlabs";
constexpr const char *kApplication = "vorx-control";
constexpr const char *kKey = "recentFiles";
constexpr std::size_t kBound = MENUBAR_RECENT_FILE_COUNT;
constexpr qsizetype kLongestName = 4096; // PATH_MAX: a longer name is no file's

std::string absoluteName(const std::string &path)
{
    // The normalising works on the text alone: "/a/../b.cfg" becomes "/b.cfg", but two names that
    // reach one file through a symbolic link stay two entries.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

// A menu text shows "&" only when doubled.
std::string menuText(int slot, const std::string &path)
{
    std::string text = "&" + std::to_string(slot + 1) + " ";
    for (const char c : path)
        text += c == '&' ? std::string("&&") : std::string(1, c);
    return text;
}

std::vector<std::string> keptFiles()
{
    const QStringList kept = QSettings(kOrganisation, kApplication).value(kKey).toStringList();
    std::vector<std::string> files;
    for (const QString &file : kept)
        if (files.size() < kBound && !file.isEmpty() && file.size() <= kLongestName)
            files.push_back(file.toStdString());
    return files;
}

} // namespace

std::vector<std::string> withRecentFile(std::vector<std::string> files, const std::string &path)
{
    // The name is made before the list changes and compared in its absolute form: adding "/c" to
    // /a, /b, /c gives /c, /a, /b.
    const std::string name = absoluteName(path);
    files.erase(std::remove(files.begin(), files.end(), name), files.end());
    files.insert(files.begin(), name);
    if (files.size() > kBound)
        files.resize(kBound);
    return files;
}

RecentFiles::RecentFiles() : files_(keptFiles())
{
    show();
}

void RecentFiles::add(const std::string &path)
{
    files_ = withRecentFile(std::move(files_), path);
    keep();
    show();
}

std::string RecentFiles::fileOfItem(int menuItem) const
{
    // An item before the first one gives a negative slot, ruled out before the cast to an unsigned
    // type.
    const int slot = menuItem - MENUBAR_MENU1_2_RECENT_FIRST;
    return slot >= 0 && static_cast<std::size_t>(slot) < files_.size() ? files_[slot] : std::string();
}

void RecentFiles::keep() const
{
    QStringList files;
    for (const std::string &file : files_)
        files << QString::fromStdString(file);
    QSettings(kOrganisation, kApplication).setValue(kKey, files);
}

void RecentFiles::show() const
{
    ui::setMenuItemVisible(uir::MENUBAR, MENUBAR_MENU1_2_RECENT_NONE, files_.empty());
    for (int slot = 0; slot < MENUBAR_RECENT_FILE_COUNT; ++slot) {
        const int item = MENUBAR_MENU1_2_RECENT_FIRST + slot;
        // A slot beyond the list keeps its old text and is only hidden.
        const bool filled = static_cast<std::size_t>(slot) < files_.size();
        if (filled)
            ui::setMenuItemText(uir::MENUBAR, item, menuText(slot, files_[slot]));
        ui::setMenuItemVisible(uir::MENUBAR, item, filled);
    }
}

} // namespace desktop
