#include "src/app/settings_file.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "src/app/board_sync.h"
#include "src/app/fixed_point_text.h"
#include "src/app/output_clock.h"
#include "src/app/panel_values.h"
#include "src/app/register_layout.h"
#include "src/app/replace_file.h"
#include "src/app/settings_file_events.h"
#include "src/app/settings_input.h"
#include "src/app/settings_tokens.h"
#include "src/app/slider_table.h"
#include "src/app/state.h"
#include "src/app/undo_recording.h"
#include "ui/file_types.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"

namespace
{

enum class LineKind {
    Switch, // integer value of a main-panel switch
    Clock,  // the output-clock selection
    Number, // double value of a main-panel slider, four decimals
};

constexpr int kNoTwin = 0;

struct SettingsLine {
    const char *key;
    LineKind kind;
    int control; // on the main panel
    int twin;    // a second main-panel control restored to the same value
};

// The lines that are no slider's, with their places in the file; the
// sliders' lines are in their rows (sliders::kSliders).
struct PlacedLine {
    int line;
    SettingsLine settings;
};
constexpr std::array<PlacedLine, 11> kSwitchLines{{
    {0, {"INV1", LineKind::Switch, PANELMAIN_RING_INV1, kNoTwin}},
    {1, {"INV2", LineKind::Switch, PANELMAIN_RING_INV2, kNoTwin}},
    {2, {"INV3", LineKind::Switch, PANELMAIN_RING_INV3, kNoTwin}},
    {3, {"INV4", LineKind::Switch, PANELMAIN_RING_INV4, kNoTwin}},
    {4, {"DLYADJ_POLARITY", LineKind::Switch, PANELMAIN_DLYADJ_POLARITY, kNoTwin}},
    {5, {"TAPTHRESH", LineKind::Switch, PANELMAIN_SKEW_P_O, kNoTwin}},
    {6, {"CLKSEL", LineKind::Clock, 0, kNoTwin}},
    {20, {"CH8_AN", LineKind::Switch, PANELMAIN_CH8_AN, kNoTwin}},
    {21, {"CH9_AN", LineKind::Switch, PANELMAIN_CH9_AN, kNoTwin}},
    {22, {"CH10_AN", LineKind::Switch, PANELMAIN_CH10_AN, kNoTwin}},
    {23, {"CH11_AN", LineKind::Switch, PANELMAIN_CH11_AN, kNoTwin}},
}};

struct FileLines {
    std::array<SettingsLine, kSettingsLineCount> lines{};
    std::array<int, kSettingsLineCount> holders{}; // how many lines claim each place
};
constexpr FileLines fileLines()
{
    FileLines file;
    for (const PlacedLine &placed : kSwitchLines) {
        file.lines[placed.line] = placed.settings;
        ++file.holders[placed.line];
    }
    for (const sliders::Slider &slider : sliders::kSliders) {
        if (slider.settingsKey == nullptr)
            continue;
        file.lines[slider.settingsLine] = {slider.settingsKey, LineKind::Number, slider.control,
                                           slider.restoredWith};
        ++file.holders[slider.settingsLine];
    }
    return file;
}
constexpr bool eachLineOnce()
{
    for (const int holders : fileLines().holders)
        if (holders != 1)
            return false;
    return true;
}
static_assert(eachLineOnce(), "every line of the file is claimed once");

// The lines of the file, in their order.
constexpr std::array<SettingsLine, kSettingsLineCount> kLines = fileLines().lines;

// ----- saving --------------------------------------------------------------

// The clock line is the output-clock bit of the register image: the clock
// the board runs on, also before any clock was selected on the panel.
std::string valueText(const SettingsLine &line)
{
    switch (line.kind) {
    case LineKind::Switch:
        return std::to_string(intValueOf(PANELMAIN, line.control));
    case LineKind::Clock:
        return (AmpRegImage >> reglayout::kOutputClockBit) & 1u ? "1" : "0";
    case LineKind::Number:
        return fixedPointText(doubleValueOf(PANELMAIN, line.control), 4);
    }
    return {};
}

// ----- restoring -----------------------------------------------------------

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(const std::string &text, const char *expected)
{
    std::size_t i = 0;
    for (; i < text.size() && expected[i] != '\0'; ++i) {
        if (lowerAscii(text[i]) != lowerAscii(expected[i]))
            return false;
    }
    return i == text.size() && expected[i] == '\0';
}

bool keyAccepted(const std::optional<settings::KeyToken> &key, const char *expected)
{
    return key && !key->overlong && equalsIgnoringCase(key->text, expected);
}

// The bit a restored switch sets directly: its register-panel twin's, where
// the restore writes that bit itself; the others reach the register through
// the commits and the load of the restore.
std::optional<int> bitRestoredDirectly(int control)
{
    const reglayout::BitSwitches *twin = reglayout::rowOfMainTwin(control);
    if (twin && (board::kRegisterBits[twin->bit].writers & board::kRestore))
        return twin->bit;
    return std::nullopt;
}

// Tap 2's maximum follows the other taps. It is opened to the full scale
// before Tap 2 is restored, so that the value is not clipped to what the taps
// being replaced left; the replay of the taps sets the maximum again.
void openTap2Range()
{
    constexpr double kTap2FullScale = 1.0; // all eight eighths, as at load
    ui::setCtrlAttribute(PANELMAIN, PANELMAIN_NUM_TUNE2, ui::ATTR_MAX_VALUE, kTap2FullScale);
}

bool restoreNumber(const SettingsLine &line, std::optional<double> value)
{
    if (!value)
        return false;
    if (line.control == PANELMAIN_NUM_TUNE2)
        openTap2Range();
    ui::setCtrlVal(PANELMAIN, line.control, *value);
    if (line.twin != kNoTwin)
        ui::setCtrlVal(PANELMAIN, line.twin, *value);
    return true;
}

// The bit follows the switch as it shows after the line, restored or not.
bool restoreSwitch(const SettingsLine &line, std::optional<int> value)
{
    if (value)
        ui::setCtrlVal(PANELMAIN, line.control, *value);
    if (const std::optional<int> bit = bitRestoredDirectly(line.control))
        AmpRegImage = reglayout::withBit(AmpRegImage, *bit, intValueOf(PANELMAIN, line.control) != 0);
    return value.has_value();
}

// A line not accepted selects again the clock the register image holds, so
// that a restore always leaves one selected.
bool restoreClock(std::optional<int> value)
{
    const bool clock1 = value ? *value == 1 : reglayout::bitOf(AmpRegImage, reglayout::kOutputClockBit);
    selectOutputClock(clock1 ? 1 : 0);
    return value.has_value();
}

// Reads the next key and value and applies the value when the line is
// accepted. Returns whether it was.
bool restoreLine(std::FILE *file, const SettingsLine &line)
{
    const bool keyOk = keyAccepted(settings::readKey(file), line.key);
    switch (line.kind) {
    case LineKind::Switch: {
        const std::optional<int> value = settings::readInteger(file);
        return restoreSwitch(line, keyOk ? value : std::nullopt);
    }
    case LineKind::Clock: {
        const std::optional<int> value = settings::readInteger(file);
        return restoreClock(keyOk ? value : std::nullopt);
    }
    case LineKind::Number: {
        const std::optional<double> value = settings::readDouble(file);
        return restoreNumber(line, keyOk ? value : std::nullopt);
    }
    }
    return false;
}

} // namespace

std::string settingsFileText()
{
    std::string text;
    for (const SettingsLine &line : kLines)
        text += std::string(line.key) + ' ' + valueText(line) + '\n';
    return text;
}

int SaveSettings(const std::string &path)
{
    return replaceFileContents(path, settingsFileText()) == 0 ? 1 : 0;
}

int SaveSettingsInFolder(int folderFd, const std::string &name)
{
    return replaceFileInFolder(folderFd, name, settingsFileText());
}

namespace
{

std::string saveFailureText(const std::string &path, int failure)
{
    return "Unable to save the settings to \"" + path + "\":\n" + std::strerror(failure);
}

} // namespace

int SaveSettingsOrSay(const std::string &path)
{
    const int failure = replaceFileContents(path, settingsFileText());
    if (failure == 0)
        return 1;
    ui::messagePopup("Save Error", saveFailureText(path, failure));
    return 0;
}

int SaveSettingsOrReport(const std::string &path)
{
    const int failure = replaceFileContents(path, settingsFileText());
    if (failure == 0)
        return 1;
    std::fprintf(stderr, "vorx-control: Save Error: %s\n", saveFailureText(path, failure).c_str());
    return 0;
}

namespace
{

int restoreFrom(const SettingsInput &input)
{
    if (!input.file())
        return -1;
    int notAccepted = 0;
    for (const SettingsLine &line : kLines) {
        if (!restoreLine(input.file(), line))
            ++notAccepted;
    }
    replayPanelToBoard();
    return notAccepted;
}

} // namespace

namespace
{

// A value read as the line's restore would take it, written as a save writes it.
std::optional<std::string> entryValue(std::FILE *file, const SettingsLine &line, bool keyOk)
{
    if (line.kind == LineKind::Number) {
        const std::optional<double> value = settings::readDouble(file);
        if (!keyOk || !value)
            return std::nullopt;
        return fixedPointText(*value, 4);
    }
    const std::optional<int> value = settings::readInteger(file);
    if (!keyOk || !value)
        return std::nullopt;
    return std::to_string(*value);
}

std::optional<std::vector<SettingsEntry>> entriesFrom(const SettingsInput &input)
{
    if (!input.file())
        return std::nullopt;
    std::vector<SettingsEntry> entries;
    for (const SettingsLine &line : kLines) {
        const bool keyOk = keyAccepted(settings::readKey(input.file()), line.key);
        entries.push_back({line.key, line.control, entryValue(input.file(), line, keyOk)});
    }
    return entries;
}

} // namespace

std::vector<SettingsEntry> PanelSettingsEntries()
{
    std::vector<SettingsEntry> entries;
    for (const SettingsLine &line : kLines)
        entries.push_back({line.key, line.control, valueText(line)});
    return entries;
}

std::optional<std::vector<SettingsEntry>> ReadSettingsEntries(const std::string &path)
{
    return entriesFrom(SettingsInput(path));
}

std::optional<std::vector<SettingsEntry>> ReadSettingsEntriesFrom(int fd)
{
    return entriesFrom(SettingsInput(fd));
}

int RestoreSettings(const std::string &path)
{
    return restoreFrom(SettingsInput(path));
}

int RestoreSettingsFrom(int fd)
{
    const int notRestored = restoreFrom(SettingsInput(fd));
    if (notRestored >= 0)
        settingsFileUsed("", SettingsFileUse::RestoredOtherwise);
    return notRestored;
}

// The dialogs offer settings files first; "*.*" would hide every file
// without a dot in its name.
constexpr const char *kSettingsFileTypes = "Settings (*.cfg);;All files (*)";

bool SaveSettingsAs(const std::string &directory, int panel)
{
    std::string path;
    if (ui::fileSelectPopup(directory, kSettingsFileTypes,
                            "Choose a filename to save as:", ui::FileSelectMode::Save, &path) <= 0 ||
        SaveSettingsOrSay(path) != 1)
        return false;
    ui::showPanelMessage(panel, "Saved the settings to " + ui::fileName(path));
    settingsFileUsed(path, SettingsFileUse::Saved);
    return true;
}

void FileSaveAs(int, int, void *, int panel)
{
    SaveSettingsAs("", panel);
}

int OpenSettingsFile(const std::string &path, int panel)
{
    int notRestored = 0;
    undo::recordCompound("Load " + ui::fileName(path), [&] { notRestored = RestoreSettings(path); });
    ui::showPanelMessage(panel, notRestored < 0
                                    ? "Unable to read " + ui::fileName(path) + "; nothing restored"
                                    : "Restored " + std::to_string(kSettingsLineCount - notRestored) +
                                          " of " + std::to_string(kSettingsLineCount) + " settings from " +
                                          ui::fileName(path));
    if (notRestored >= 0)
        settingsFileUsed(path, SettingsFileUse::Opened);
    return notRestored;
}

void FileOpen(int, int, void *, int panel)
{
    std::string path;
    if (ui::fileSelectPopup("", kSettingsFileTypes, "Choose a file to open", ui::FileSelectMode::Load,
                            &path) <= 0)
        return;
    OpenSettingsFile(path, panel);
}

std::optional<RestoreReport> restoreReport(int restoreResult)
{
    const std::string title = "Restore Error";
    if (restoreResult < 0)
        return RestoreReport{title, "Unable to find Restore File"};
    if (restoreResult == 0)
        return std::nullopt;
    return RestoreReport{title, "Unable to Restore All Settings.  " +
                                    std::to_string(kSettingsLineCount - restoreResult) + " of " +
                                    std::to_string(kSettingsLineCount) + " Restored"};
}
