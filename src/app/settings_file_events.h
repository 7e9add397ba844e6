// Who hears of the settings file the panel was last restored from or saved
// to: the file restored at start-up, and each file the person opens or saves.
#pragma once

#include <functional>
#include <string>

enum class SettingsFileUse {
    RestoredAtStart, // the program's own settings file, at start-up
    Opened,          // restored on the person's choice
    Saved,           // written on the person's choice
    // Restored from a file that does not become the one in use (a remote
    // command's, named in its own folder); the path is empty.
    RestoredOtherwise,
};

using SettingsFileListener = std::function<void(const std::string &path, SettingsFileUse use)>;

// One listener; {} removes it.
void setSettingsFileListener(SettingsFileListener listener);
void settingsFileUsed(const std::string &path, SettingsFileUse use);
