#include "src/app/settings_file.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "src/app/board_sync.h"
#include "src/app/control_register.h"
#include "src/app/fixed_point_text.h"
#include "src/app/panel_values.h"
#include "src/app/register_layout.h"
#include "src/app/replace_file.h"
#include "src/app/settings_input.h"
#include "src/app/settings_tokens.h"
#include "src/app/state.h"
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

constexpr int kNoBit = -1;
constexpr int kNoTwin = 0;

struct SettingsLine {
    const char *key;
    LineKind kind;
    int control; // on the main panel
    int twin;    // a second main-panel control restored to the same value
    int bit;     // register bit that a restored switch sets directly
};

// The lines of the file, in their order.
constexpr std::array<SettingsLine, kSettingsLineCount> kLines{{
    {"INV1", LineKind::Switch, PANELMAIN_RING_INV1, kNoTwin, 30},
    {"INV2", LineKind::Switch, PANELMAIN_RING_INV2, kNoTwin, 29},
    {"INV3", LineKind::Switch, PANELMAIN_RING_INV3, kNoTwin, 28},
    {"INV4", LineKind::Switch, PANELMAIN_RING_INV4, kNoTwin, 27},
    {"DLYADJ_POLARITY", LineKind::Switch, PANELMAIN_DLYADJ_POLARITY, kNoTwin, 25},
    {"TAPTHRESH", LineKind::Switch, PANELMAIN_SKEW_P_O, kNoTwin, 26},
    {"CLKSEL", LineKind::Clock, 0, kNoTwin, kNoBit}, // bit 24, through the clock selection
    {"TUNE4", LineKind::Number, PANELMAIN_NUM_TUNE4, kNoTwin, kNoBit},
    {"TUNE3", LineKind::Number, PANELMAIN_NUM_TUNE3, kNoTwin, kNoBit},
    {"TUNE2", LineKind::Number, PANELMAIN_NUM_TUNE2, kNoTwin, kNoBit},
    {"TUNE1", LineKind::Number, PANELMAIN_NUM_TUNE1, kNoTwin, kNoBit},
    {"DLYADJ", LineKind::Number, PANELMAIN_NUM_DLYADJ, PANELMAIN_NUM_DLYADJ_2, kNoBit},
    {"CLKAMPL", LineKind::Number, PANELMAIN_NUM_CLKAMPL, kNoTwin, kNoBit},
    {"AMPLADJ", LineKind::Number, PANELMAIN_NUM_AMPLADJ, kNoTwin, kNoBit},
    {"XADJ", LineKind::Number, PANELMAIN_NUM_XADJ, kNoTwin, kNoBit},
    {"VTH", LineKind::Number, PANELMAIN_NUM_VTH, kNoTwin, kNoBit},
    {"PHADJ", LineKind::Number, PANELMAIN_NUM_PHADJ, kNoTwin, kNoBit},
    {"SKEW", LineKind::Number, PANELMAIN_NUM_SKEW, kNoTwin, kNoBit},
    {"VDDSHC", LineKind::Number, PANELMAIN_NUM_VDDSHC, kNoTwin, kNoBit},
    {"VDDSHD", LineKind::Number, PANELMAIN_NUM_VDDSHD, kNoTwin, kNoBit},
    {"CH8_AN", LineKind::Switch, PANELMAIN_CH8_AN, kNoTwin, 7},
    {"CH9_AN", LineKind::Switch, PANELMAIN_CH9_AN, kNoTwin, 6},
    {"CH10_AN", LineKind::Switch, PANELMAIN_CH10_AN, kNoTwin, 5},
    {"CH11_AN", LineKind::Switch, PANELMAIN_CH11_AN, kNoTwin, kNoBit}, // bit 4, by the final load
}};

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

std::string settingsText()
{
    std::string text;
    for (const SettingsLine &line : kLines)
        text += std::string(line.key) + ' ' + valueText(line) + '\n';
    return text;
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

void setRegisterBit(int bit, bool on)
{
    AmpRegImage = (AmpRegImage & ~(1u << bit)) | (static_cast<unsigned>(on) << bit);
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
    if (line.bit != kNoBit)
        setRegisterBit(line.bit, intValueOf(PANELMAIN, line.control) != 0);
    return value.has_value();
}

// A line not accepted selects again the clock that the panel shows, clock 0
// when none is selected yet, so that a restore always leaves one selected.
bool restoreClock(std::optional<int> value)
{
    const bool clock1 = value ? *value == 1 : intValueOf(PANELMAIN, PANELMAIN_clock1_LED) == 1;
    // Each clock button selects the other clock.
    CB_AmpReg(PANELMAIN, clock1 ? PANELMAIN_CLOCK0 : PANELMAIN_CLOCK1, ui::EVENT_COMMIT, nullptr, 0, 0);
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

int SaveSettings(const std::string &path)
{
    return replaceFileContents(path, settingsText()) == 0 ? 1 : 0;
}

int SaveSettingsInFolder(int folderFd, const std::string &name)
{
    return replaceFileInFolder(folderFd, name, settingsText());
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
    const int failure = replaceFileContents(path, settingsText());
    if (failure == 0)
        return 1;
    ui::messagePopup("Save Error", saveFailureText(path, failure));
    return 0;
}

int SaveSettingsOrReport(const std::string &path)
{
    const int failure = replaceFileContents(path, settingsText());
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

int RestoreSettings(const std::string &path)
{
    return restoreFrom(SettingsInput(path));
}

int RestoreSettingsFrom(int fd)
{
    return restoreFrom(SettingsInput(fd));
}

// The dialogs offer settings files first; "*.*" would hide every file
// without a dot in its name.
constexpr const char *kSettingsFileTypes = "Settings (*.cfg);;All files (*)";

void FileSaveAs(int, int, void *, int panel)
{
    std::string path;
    if (ui::fileSelectPopup("", kSettingsFileTypes, "Choose a filename to save as:", ui::FileSelectMode::Save,
                            &path) > 0 &&
        SaveSettingsOrSay(path) == 1)
        ui::showPanelMessage(panel, "Saved the settings to " + ui::fileName(path));
}

void FileOpen(int, int, void *, int panel)
{
    std::string path;
    if (ui::fileSelectPopup("", kSettingsFileTypes, "Choose a file to open", ui::FileSelectMode::Load,
                            &path) <= 0)
        return;
    const int notRestored = RestoreSettings(path);
    ui::showPanelMessage(panel, notRestored < 0
                                    ? "Unable to read " + ui::fileName(path) + "; nothing restored"
                                    : "Restored " + std::to_string(kSettingsLineCount - notRestored) +
                                          " of " + std::to_string(kSettingsLineCount) + " settings from " +
                                          ui::fileName(path));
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
