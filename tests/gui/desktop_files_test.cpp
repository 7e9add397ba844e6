// Files as desktop programs keep them: the comparison of the panel with a
// settings file and of two files, "Apply file", "Save Configuration As...",
// the file in use with its modified mark, and the recent files.
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>

#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

#include "desktop/compare_window.h"
#include "desktop/desktop.h"
#include "desktop/desktop_testing.h"
#include "desktop/file_in_use.h"
#include "desktop/recent_files.h"
#include "src/app/settings_comparison.h"
#include "src/app/settings_file.h"
#include "src/app/settings_file_events.h"
#include "tests/gui/board_control_fixture.h"

namespace
{

namespace fs = std::filesystem;

// Each test drives the desktop features through their menu callbacks, with the dialogs answered by
// the fixture. Paths queued in chosen answer the file dialogs, messages collects what the program
// says, and scratch holds the files the test writes. The results are read from the compare window,
// the note of the file in use and the recent list, and from the board's load counters.
class DesktopFilesTest : public BoardControlTest
{
  protected:
    void SetUp() override
    {
        BoardControlTest::SetUp();
        // The recent files outlive a run, so the stored list is removed before startDesktop(), or
        // the tests that expect an empty list would see entries from earlier ones.
        QSettings("Vorxlabs", "vorx-control").remove("recentFiles");
        // mkdtemp() writes the directory's final name over the six X characters, so it needs the
        // string's own writable buffer.
        std::string pattern = (fs::temp_directory_path() / "vorx-desktop-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
        // Each file dialog takes the next queued path and answers 1. With nothing queued it
        // answers 0 and leaves the path alone, so a dialog the test did not foresee gets no file.
        ui::testing::setFileSelectHandler([this](const std::string &, ui::FileSelectMode, std::string *path) {
            if (chosen.empty())
                return 0;
            *path = chosen.front();
            chosen.pop_front();
            return 1;
        });
        // Title and text are joined with "|" so that one search can check both.
        ui::testing::setMessageHandler([this](const std::string &title, const std::string &text) {
            messages.push_back(title + "|" + text);
        });
        startDesktop();
    }

    void TearDown() override
    {
        fs::remove_all(scratch);
        BoardControlTest::TearDown();
    }

    // A settings file of what the panel shows, with some lines' values replaced.
    fs::path fileWith(const std::string &name, const std::map<std::string, std::string> &replaced)
    {
        // The file starts from the panel's own settings, so just the replaced keys can differ from
        // it. A key in the map that the panel does not have is ignored without a word, and the
        // order of the lines is the panel's, not the map's.
        const fs::path path = scratch / name;
        std::ofstream file(path);
        for (const SettingsEntry &entry : PanelSettingsEntries()) {
            const auto found = replaced.find(entry.key);
            file << entry.key << ' ' << (found == replaced.end() ? *entry.value : found->second) << '\n';
        }
        return path;
    }

    static void choose(const char *callback)
    {
        // The callback is fetched by its registered name and called directly; the dialogs are
        // answered by the handlers, so queue the paths in chosen before calling.
        ui::testing::registeredMenuCallback(callback)(uir::MENUBAR, 0, nullptr, PANELMAIN);
    }

    static std::vector<std::vector<std::string>> tableRows()
    {
        // Needs an open compare window, and an item in each cell, since QTableWidget::item() gives
        // a null pointer for a cell without one.
        std::vector<std::vector<std::string>> rows;
        const QTableWidget *table = desktop::testing::compareWindow()->table();
        for (int row = 0; row < table->rowCount(); ++row) {
            std::vector<std::string> cells;
            for (int column = 0; column < table->columnCount(); ++column)
                cells.push_back(table->item(row, column)->text().toStdString());
            rows.push_back(cells);
        }
        return rows;
    }

    static std::string note()
    {
        const desktop::FileInUse *file = desktop::testing::fileInUse();
        return desktop::fileInUseNote(file->path(), file->modified());
    }

    fs::path scratch;
    // Used from the front, one path per dialog; for a comparison of two files the first becomes
    // the left side.
    std::deque<std::string> chosen;
    std::vector<std::string> messages;
};

using Rows = std::vector<std::vector<std::string>>;

TEST_F(DesktopFilesTest, TheTableNamesEachDifferingKeyWithBothValuesAndItsBitsAndTouchesNothing)
{
    const fs::path file = fileWith("other.cfg", {{"TUNE1", "0.3000"}, {"INV2", "1"}, {"CLKSEL", "1"}});
    // The counters and the panel's values are taken before the comparison, to show that looking at
    // a file neither loads the board nor moves a control.
    const size_t loadsBefore = registerLoads();
    const size_t channelLoadsBefore = channelLoads();
    const std::vector<SettingsEntry> panelBefore = PanelSettingsEntries();
    chosen = {file.string()};
    choose("compare_with_file");

    ASSERT_NE(desktop::testing::compareWindow(), nullptr);
    EXPECT_TRUE(desktop::testing::compareWindow()->isVisible());
    // The rows are expected in this order, which is not the alphabetical order the map of
    // replacements has. The columns are key, panel value, file value and the register bits
    // concerned.
    EXPECT_EQ(tableRows(), (Rows{{"INV2", "0", "1", "29 Tap 2 inversion"},
                                 {"CLKSEL", "0", "1", "24 Output clock"},
                                 {"TUNE1", "0.0214", "0.3000",
                                  "13, 14, 21, 22 (tap cells); 3 Pre-buffer A (in AUTO mode)"}}));
    const QTableWidget *table = desktop::testing::compareWindow()->table();
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "Panel");
    EXPECT_EQ(table->horizontalHeaderItem(2)->text(), "other.cfg");
    // isVisibleTo() asks whether the button itself is hidden within the window, whatever the state
    // of the window on the screen.
    EXPECT_TRUE(
        desktop::testing::compareWindow()->applyButton()->isVisibleTo(desktop::testing::compareWindow()));
    EXPECT_EQ(registerLoads(), loadsBefore);
    EXPECT_EQ(channelLoads(), channelLoadsBefore);
    const std::vector<SettingsEntry> panelAfter = PanelSettingsEntries();
    for (size_t i = 0; i < panelAfter.size(); ++i)
        EXPECT_EQ(panelAfter[i].value, panelBefore[i].value) << panelAfter[i].key;
}

TEST_F(DesktopFilesTest, LinesRefusedOnOneSideDifferAndTheSameFileShowsNoRow)
{
    // The value "nan" is refused on reading, but the key stays in the list without a value, so it
    // counts as a difference and shows as "(not read)".
    const fs::path file = fileWith("broken.cfg", {{"VTH", "nan"}});
    const auto entries = ReadSettingsEntries(file.string());
    ASSERT_TRUE(entries);
    const std::vector<SettingsDifference> differences = compareSettings(PanelSettingsEntries(), *entries);
    ASSERT_EQ(differences.size(), 1u);
    EXPECT_EQ(differences[0].key, "VTH");
    EXPECT_EQ(differences[0].right, "(not read)");
    EXPECT_EQ(differences[0].registerBits, "");
    // A line refused on both sides is no difference, so even this file equals itself.
    EXPECT_TRUE(compareSettings(*entries, *entries).empty());

    // With nothing replaced the file holds the panel's own texts. The window still opens, with no
    // rows and a summary that says so.
    chosen = {fileWith("same.cfg", {}).string()};
    choose("compare_with_file");
    EXPECT_EQ(desktop::testing::compareWindow()->table()->rowCount(), 0);
    EXPECT_EQ(desktop::testing::compareWindow()->summary(), "Panel and same.cfg hold the same settings.");
}

TEST_F(DesktopFilesTest, ApplyFileLoadsItAsOpenConfigurationDoes)
{
    const fs::path file = fileWith("apply.cfg", {{"TUNE1", "0.3000"}, {"INV2", "1"}});
    chosen = {file.string()};
    choose("compare_with_file");
    // Counted after the comparison, so the increase checked below can only come from the click on
    // the apply button.
    const size_t loadsBefore = registerLoads();
    desktop::testing::compareWindow()->applyButton()->click();

    EXPECT_DOUBLE_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE1), 0.3);
    EXPECT_EQ(switchValue(PANELMAIN, PANELMAIN_RING_INV2), 1);
    EXPECT_GT(registerLoads(), loadsBefore);
    // Bit 29 is the one the comparison table gives for INV2, so the switch's new value has reached
    // the chip and not only the panel.
    EXPECT_TRUE(bit(chipRegister(), 29));
    EXPECT_FALSE(desktop::testing::compareWindow()->isVisible());
    EXPECT_EQ(note(), "Settings: apply.cfg");
    EXPECT_EQ(desktop::testing::recentFiles()->files().front(), fs::absolute(file).string());
}

TEST_F(DesktopFilesTest, TwoFilesAreComparedWithEachOtherAndNotApplied)
{
    const fs::path a = fileWith("a.cfg", {{"XADJ", "1.0000"}});
    const fs::path b = fileWith("b.cfg", {{"XADJ", "-1.0000"}, {"CH8_AN", "1"}});
    // Two dialogs follow one another here: a.cfg is taken first and gives the left column, b.cfg
    // the right one.
    chosen = {a.string(), b.string()};
    choose("compare_two_files");
    // XADJ touches no register bit, which the table states as "none" instead of leaving the cell
    // empty. CH8_AN is 0 on the left because a.cfg took it from the panel.
    EXPECT_EQ(tableRows(),
              (Rows{{"XADJ", "1.0000", "-1.0000", "none"}, {"CH8_AN", "0", "1", "7 Analogue cell 8"}}));
    EXPECT_EQ(desktop::testing::compareWindow()->table()->horizontalHeaderItem(1)->text(), "a.cfg");
    EXPECT_FALSE(
        desktop::testing::compareWindow()->applyButton()->isVisibleTo(desktop::testing::compareWindow()));
}

TEST_F(DesktopFilesTest, AFileThatCannotBeReadIsSaidAndNothingOpens)
{
    // Nothing creates this path in the scratch directory, so reading it fails. The expected null
    // window also depends on no comparison having been opened earlier in the test.
    chosen = {(scratch / "missing.cfg").string()};
    choose("compare_with_file");
    EXPECT_EQ(desktop::testing::compareWindow(), nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Compare Settings|Unable to read"), std::string::npos) << messages[0];
}

TEST_F(DesktopFilesTest, SaveAsWritesTheFileAndMakesItTheFileInUseUntilThePanelChanges)
{
    const fs::path file = scratch / "saved.cfg";
    chosen = {file.string()};
    choose("save_configuration_as");
    const auto entries = ReadSettingsEntries(file.string());
    ASSERT_TRUE(entries);
    // The settings survive the way through text: what was written reads back equal to the panel.
    EXPECT_TRUE(compareSettings(PanelSettingsEntries(), *entries).empty());
    EXPECT_EQ(note(), "Settings: saved.cfg");
    EXPECT_EQ(desktop::testing::recentFiles()->files(),
              std::vector<std::string>{fs::absolute(file).string()});

    ASSERT_EQ(ui::operateCtrl(PANELMAIN, PANELMAIN_NUM_VTH, -1.5), 0);
    EXPECT_EQ(note(), "Settings: saved.cfg (modified)");
    // Index 15 must be the place of VTH in the list of entries, as its value is put back into that
    // slider; if the order of the settings changes, this number has to follow. The mark goes away
    // because the value again equals the file's, so it follows the contents and not the mere fact
    // of an edit.
    ASSERT_EQ(ui::operateCtrl(PANELMAIN, PANELMAIN_NUM_VTH, std::stod(*(*entries)[15].value)), 0);
    EXPECT_EQ(note(), "Settings: saved.cfg") << "back to what the file holds";
}

TEST_F(DesktopFilesTest, ARemoteLoadMarksThePanelModifiedAndLeavesTheFileInUse)
{
    // Names a file in use first, so that the remote load has something it could wrongly replace.
    settingsFileUsed("settings.cfg", SettingsFileUse::RestoredAtStart);
    const fs::path other = fileWith("remote.cfg", {{"VTH", "-1.5000"}});
    // The remote load gets an open descriptor and no path, and the test closes that descriptor
    // itself afterwards.
    const int fd = ::open(other.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(RestoreSettingsFrom(fd), 0);
    ::close(fd);
    // The VTH value from the descriptor changes the panel, but the name stays that of the earlier
    // file, and the recent list stays empty.
    EXPECT_EQ(note(), "Settings: settings.cfg (modified)");
    EXPECT_TRUE(desktop::testing::recentFiles()->files().empty());
}

TEST(FileInUseNote, NamesTheFileWithoutItsFoldersAndShortensALongName)
{
    EXPECT_EQ(desktop::fileInUseNote("/lab/day.cfg", false), "Settings: day.cfg");
    EXPECT_EQ(desktop::fileInUseNote("day.cfg", true), "Settings: day.cfg (modified)");
    // The name has 30 + 30 + 4 = 64 characters. It keeps the first 18 and the last 18, fourteen
    // b's and ".cfg", with three dots between them: 39 in all, so the extension stays readable.
    EXPECT_EQ(desktop::fileInUseNote("/lab/" + std::string(30, 'a') + std::string(30, 'b') + ".cfg", false),
              "Settings: " + std::string(18, 'a') + "..." + std::string(14, 'b') + ".cfg");
}

TEST_F(DesktopFilesTest, TheFileRestoredAtStartIsInUseButNotRecent)
{
    settingsFileUsed("settings.cfg", SettingsFileUse::RestoredAtStart);
    EXPECT_EQ(note(), "Settings: settings.cfg");
    EXPECT_TRUE(desktop::testing::recentFiles()->files().empty());
}

TEST(RecentFileList, PutsTheFileFirstOnceAndKeepsTheNewestEight)
{
    // The cases cover an empty list, a new file put in front, a known file moved up without a
    // second entry, a ninth file pushing out the oldest, "/8", and a path that means a listed file
    // once "." and ".." are resolved.
    const struct {
        std::vector<std::string> before;
        std::string added;
        std::vector<std::string> after;
    } cases[] = {
        {{}, "/a.cfg", {"/a.cfg"}},
        {{"/a.cfg", "/b.cfg"}, "/c.cfg", {"/c.cfg", "/a.cfg", "/b.cfg"}},
        {{"/a.cfg", "/b.cfg", "/c.cfg"}, "/b.cfg", {"/b.cfg", "/a.cfg", "/c.cfg"}},
        {{"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"},
         "/9",
         {"/9", "/1", "/2", "/3", "/4", "/5", "/6", "/7"}},
        {{"/d/x.cfg"}, "/d/./e/../x.cfg", {"/d/x.cfg"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(desktop::withRecentFile(c.before, c.added), c.after) << c.added;
}

TEST_F(DesktopFilesTest, TheRecentMenuShowsTheListIsKeptAndOpensAFile)
{
    // The menus are found by position: File must be the first menu of the bar, and the recent
    // files the last entry in it.
    QMenu *file =
        qobject_cast<QMainWindow *>(ui::testing::panelWidget(PANELMAIN))->menuBar()->actions()[0]->menu();
    QMenu *recent = file->actions().last()->menu();
    ASSERT_NE(recent, nullptr);
    const auto shownItems = [recent] {
        QStringList texts;
        // Actions that are hidden do not count, so the list holds what a person would see.
        for (const QAction *action : recent->actions())
            if (action->isVisible())
                texts << action->text();
        return texts;
    };
    EXPECT_EQ(shownItems(), QStringList{"No recent files"});

    std::vector<fs::path> files;
    // The "&" in the names tests the menu texts, where a single one would mark a shortcut letter;
    // it has to appear doubled. Only f0 holds 0.2000, so that opening it by mistake shows in
    // TUNE1.
    for (int i = 0; i < 9; ++i)
        files.push_back(
            fileWith("f" + std::to_string(i) + "&.cfg", {{"TUNE1", i == 0 ? "0.2000" : "0.1000"}}));
    for (const fs::path &path : files)
        settingsFileUsed(path.string(), SettingsFileUse::Opened);
    const QStringList shown = shownItems();
    ASSERT_EQ(shown.size(), MENUBAR_RECENT_FILE_COUNT);
    // Nine files were used, f0 to f8, and eight are kept: f8, the latest, is first, f1 is eighth
    // and f0 has dropped out.
    EXPECT_EQ(shown.first(), QString::fromStdString("&1 " + (scratch / "f8&&.cfg").string()));
    EXPECT_EQ(shown.last(), QString::fromStdString("&8 " + (scratch / "f1&&.cfg").string()));

    // Resetting and starting the desktop again stands for a new run, so the same items must come
    // from the stored list.
    desktop::testing::reset();
    startDesktop();
    EXPECT_EQ(shownItems(), shown) << "the list is kept between runs";

    // Using f0 again puts it in front and moves f8 to second place.
    settingsFileUsed(files[0].string(), SettingsFileUse::Opened);
    // Moves the slider off the files' values, so that the 0.1 below has to come from the file
    // opened.
    ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_TUNE1, 0.0);
    // The files' actions begin at index 1, so the index equals the number shown in the menu.
    recent->actions()[2]->trigger(); // the second file now: f8
    EXPECT_DOUBLE_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE1), 0.1);
    EXPECT_EQ(desktop::testing::recentFiles()->files().front(), (scratch / "f8&.cfg").string());
}

} // namespace
