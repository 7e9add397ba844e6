// The settings file in use: the one the panel was last restored from or
// saved to, and whether the panel has changed since. The main panel's status
// strip names it in a note of its own, "Settings: day.cfg", with
// " (modified)" after it while the panel holds what the file does not.
#pragma once

#include <QObject>
#include <string>
#include <vector>

#include "src/app/settings_file.h"

namespace desktop
{

class FileInUse
{
  public:
    FileInUse();
    ~FileInUse();
    FileInUse(const FileInUse &) = delete;
    FileInUse &operator=(const FileInUse &) = delete;

    // The panel now holds what the file holds.
    void use(const std::string &path);
    const std::string &path() const { return path_; }
    bool modified() const { return modified_; }
    // Compares the panel with the file again and shows the outcome.
    void refresh();

  private:
    void show() const;

    std::string path_;
    std::vector<SettingsEntry> taken_; // the panel's settings when the file was used
    bool modified_ = false;
    QObject comparison_; // keys the comparison a run of remote lines makes once
    int listener_ = 0;
};

// The note's text for the file and its state.
std::string fileInUseNote(const std::string &path, bool modified);

} // namespace desktop
