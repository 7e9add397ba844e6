// The settings files the person opened or saved last, most recent first, at
// most MENUBAR_RECENT_FILE_COUNT, kept between runs in the user's Qt
// settings of the program (not in settings.cfg) and shown in the File menu's
// "Recent Files" submenu.
#pragma once

#include <string>
#include <vector>

namespace desktop
{

// The list with the file put first: an absolute name, once, the oldest
// dropped beyond the bound.
std::vector<std::string> withRecentFile(std::vector<std::string> files, const std::string &path);

class RecentFiles
{
  public:
    // The list kept from earlier runs, shown in the menu.
    RecentFiles();

    void add(const std::string &path);
    const std::vector<std::string> &files() const { return files_; }
    // The file of a slot's menu item; "" for an empty slot.
    std::string fileOfItem(int menuItem) const;

  private:
    void keep() const;
    void show() const;

    std::vector<std::string> files_;
};

} // namespace desktop
