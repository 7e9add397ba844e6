// The settings file: the main panel's sliders and switches and the output
// clock, 24 lines of a key, a space and a value, in a fixed order. Restoring a
// file sets the panel and then makes the board match it.
#pragma once

#include <optional>
#include <string>
#include <vector>

constexpr int kSettingsLineCount = 24;

// The 24 lines as the main panel holds them now, as a save writes them.
std::string settingsFileText();

// Writes the 24 lines from the main panel. Returns 1 when the file holds
// them, 0 when it could not be written; the previous file is then unchanged.
int SaveSettings(const std::string &path);

// Writes the 24 lines to the file name in the folder open as folderFd, never
// outside it and through no symbolic link (replaceFileInFolder). Returns 0,
// or the errno value that says why the file could not be written; the
// previous file is then unchanged.
int SaveSettingsInFolder(int folderFd, const std::string &name);

// SaveSettings, and a message box naming the file and the reason when it
// could not be written.
int SaveSettingsOrSay(const std::string &path);

// SaveSettings, and the same words on standard error when it could not be
// written: for endings with no one at the panel to read a box.
int SaveSettingsOrReport(const std::string &path);

// Restores the main panel from the file, loads the control register and
// replays every DAC-driving slider. Returns -1 when the file cannot be
// opened (nothing changes then), otherwise the number of the 24 lines that
// were not accepted.
int RestoreSettings(const std::string &path);

// RestoreSettings from a file already open for reading (the descriptor stays
// open), a file that does not become the one in use.
int RestoreSettingsFrom(int fd);

// One line of the settings file as text: its key, the main-panel control it
// sets (0 for the output clock) and its value as a save writes it; no value
// for a line that a restore would not accept.
struct SettingsEntry {
    std::string key;
    int control = 0;
    std::optional<std::string> value;
};

// The 24 lines as the main panel would save them now.
std::vector<SettingsEntry> PanelSettingsEntries();

// The 24 lines a file holds, read as a restore reads them (the same bound and
// token rules) and without touching the panel or the board; nullopt when the
// file cannot be opened.
std::optional<std::vector<SettingsEntry>> ReadSettingsEntries(const std::string &path);
std::optional<std::vector<SettingsEntry>> ReadSettingsEntriesFrom(int fd);

// Asks for a file (the dialog opening in the directory, "" for the working
// one), saves the settings there and says so in the panel's status strip, or
// in a box why not. True when the file was written.
bool SaveSettingsAs(const std::string &directory, int panel);

// Restores the file as "Open configuration" does and says in the panel's
// status strip how many settings were restored. Returns what RestoreSettings
// returns.
int OpenSettingsFile(const std::string &path, int panel);

// Menu callbacks of "Save  Configuration" and "Open configuration".
void FileSaveAs(int menuBar, int menuItem, void *callbackData, int panel);
void FileOpen(int menuBar, int menuItem, void *callbackData, int panel);

// The message box that start-up shows for the result of restoring
// "settings.cfg"; nothing for a complete restore.
struct RestoreReport {
    std::string title;
    std::string text;
};
std::optional<RestoreReport> restoreReport(int restoreResult);
