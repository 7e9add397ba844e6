// Two sets of settings side by side: the lines whose values differ, and the
// control-register bits each of those lines decides when it is restored.
#pragma once

#include <string>
#include <vector>

#include "src/app/settings_file.h"

struct SettingsDifference {
    std::string key;
    std::string left;  // the first set's value as a save writes it, "(not read)" when the line was refused
    std::string right; // the same for the second set
    std::string registerBits; // "30 Tap 1 inversion", "" for a line that sets no register bit
};

// The lines, in the file's order, whose values differ between the two sets.
// A line refused in one set only counts as differing; one refused in both
// leaves the panel as it is either way and does not.
std::vector<SettingsDifference> compareSettings(const std::vector<SettingsEntry> &left,
                                                const std::vector<SettingsEntry> &right);

// The register bits the line's control decides: its switch's bit, the output
// clock's bit, or a tap's cell bits and pre-buffer bit; "" for none.
std::string registerBitsOf(const SettingsEntry &entry);
