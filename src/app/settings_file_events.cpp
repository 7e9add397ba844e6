/*
 * Holds the single listener and forwards settings-file reports to it.
 */
#include "src/app/settings_file_events.h"

namespace
{

SettingsFileListener &listener()
{
    static SettingsFileListener instance;
    return instance;
}

} // namespace

void setSettingsFileListener(SettingsFileListener listener)
{
    ::listener() = std::move(listener);
}

void settingsFileUsed(const std::string &path, SettingsFileUse use)
{
    // Calling an empty std::function would throw, so reports without a listener are dropped.
    if (const SettingsFileListener &told = listener())
        told(path, use);
}
