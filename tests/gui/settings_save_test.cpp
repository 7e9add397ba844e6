// Saving never loses the previous settings file, and the two File menu
// dialogs and the start-up report.
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "src/app/settings_file.h"
#include "tests/gui/settings_fixture.h"
#include "tests/support/settled_link.h"

namespace
{

std::vector<std::string> entriesOf(const std::filesystem::path &dir)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Files may not grow beyond a few bytes while it lives, as on a full disk.
class FileSizeLimit
{
  public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit saved_{};
    void (*previousHandler_)(int);
};

using SettingsSave = PanelsOnVirtualBoard;

TEST_F(SettingsSave, ASaveThatCannotCompleteReturnsZeroAndLeavesTheOldFileAsItWas)
{
    TempDir dir;
    const std::string old = "INV1 1\nold settings\n";
    const std::string path = dir.file("settings.cfg");
    writeText(path, old);
    {
        const FileSizeLimit diskFull(8);
        EXPECT_EQ(SaveSettings(path), 0);
    }
    EXPECT_EQ(readText(path), old);
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"settings.cfg"});
}

TEST_F(SettingsSave, ASaveToAPathThatCannotHoldAFileReturnsZeroAndWritesNothing)
{
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "settings.cfg");
    writeText(dir.file("settings.cfg/kept"), "kept");
    writeText(dir.file("plain"), "plain");

    EXPECT_EQ(SaveSettings(dir.file("settings.cfg")), 0);         // target is a directory
    EXPECT_EQ(SaveSettings(dir.file("missing/settings.cfg")), 0); // no such directory
    EXPECT_EQ(SaveSettings(dir.file("plain/settings.cfg")), 0);   // a file where a directory should be

    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "settings.cfg"));
    EXPECT_EQ(readText(dir.file("settings.cfg/kept")), "kept");
    EXPECT_EQ(readText(dir.file("plain")), "plain");
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"plain", "settings.cfg"}));
    EXPECT_EQ(entriesOf(dir.path() / "settings.cfg"), std::vector<std::string>{"kept"});
}

TEST_F(SettingsSave, ASavedFileReplacesTheOldOneAndKeepsItsPermissions)
{
    TempDir dir;
    const std::string path = dir.file("settings.cfg");
    writeText(path, "old");
    chmod(path.c_str(), 0640);

    EXPECT_EQ(SaveSettings(path), 1);

    EXPECT_EQ(readText(path).substr(0, 7), "INV1 0\n");
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"settings.cfg"});
}

TEST_F(SettingsSave, TheFileMenuDialogsSaveAndOpenTheChosenFileAndNothingOnCancel)
{
    TempDir dir;
    const std::string path = dir.file("chosen.cfg");
    std::vector<std::pair<std::string, ui::FileSelectMode>> dialogs;
    bool choose = false;
    ui::testing::setFileSelectHandler(
        [&](const std::string &title, ui::FileSelectMode mode, std::string *out) {
            dialogs.emplace_back(title, mode);
            if (!choose)
                return 0;
            *out = path;
            return 1;
        });

    FileSaveAs(0, 0, nullptr, PANELMAIN);
    EXPECT_FALSE(std::filesystem::exists(path));
    FileOpen(0, 0, nullptr, PANELMAIN);
    EXPECT_TRUE(settledBoard().registerHistory().empty());

    choose = true;
    ui::setCtrlVal(PANELMAIN, PANELMAIN_RING_INV2, 1);
    FileSaveAs(0, 0, nullptr, PANELMAIN);
    EXPECT_EQ(readText(path).substr(0, 14), "INV1 0\nINV2 1\n");
    ui::setCtrlVal(PANELMAIN, PANELMAIN_RING_INV2, 0);
    FileOpen(0, 0, nullptr, PANELMAIN);
    int inv2 = 0;
    ui::getCtrlVal(PANELMAIN, PANELMAIN_RING_INV2, &inv2);
    EXPECT_EQ(inv2, 1);
    EXPECT_FALSE(settledBoard().registerHistory().empty());

    const std::pair<std::string, ui::FileSelectMode> save{"Choose a filename to save as:",
                                                          ui::FileSelectMode::Save};
    const std::pair<std::string, ui::FileSelectMode> open{"Choose a file to open", ui::FileSelectMode::Load};
    EXPECT_EQ(dialogs, (std::vector{save, open, save, open}));
}

TEST(SettingsRestoreReport, StartUpReportsAFailedRestoreAndNothingForAFullOne)
{
    const struct {
        int result;
        const char *text; // nullptr: no report
    } cases[] = {
        {0, nullptr},
        {-1, "Unable to find Restore File"},
        {1, "Unable to Restore All Settings.  23 of 24 Restored"},
        {3, "Unable to Restore All Settings.  21 of 24 Restored"},
        {9, "Unable to Restore All Settings.  15 of 24 Restored"},
        {24, "Unable to Restore All Settings.  0 of 24 Restored"},
    };
    for (const auto &c : cases) {
        const auto report = restoreReport(c.result);
        ASSERT_EQ(report.has_value(), c.text != nullptr) << c.result;
        if (report) {
            EXPECT_EQ(report->title, "Restore Error");
            EXPECT_EQ(report->text, c.text);
        }
    }
}

} // namespace
