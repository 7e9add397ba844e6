// The Help menu: "About" names the version, the libraries' versions and the
// licence; "Remote Commands" lists every command of the remote interface's
// table with what it takes; "Keyboard" lists the menus' shortcuts and letters.
#include <QTableWidget>
#include <QtGlobal>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ftdi.h>
#include <libusb.h>
#include <set>
#include <sstream>

#include "desktop/about_box.h"
#include "desktop/desktop.h"
#include "desktop/desktop_testing.h"
#include "desktop/reference_window.h"
#include "remote/command_processor.h"
#include "src/app/program_version.h"
#include "tests/gui/board_control_fixture.h"
#include "ui/panels/panel_definition.h"

namespace
{

namespace fs = std::filesystem;

// Gives the whole file as one string. A file that cannot be opened gives an empty string, so the
// checks on its contents fail instead of the read itself.
std::string contentsOf(const fs::path &path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The tests call a Help entry's callback, take the window it made from desktop::testing and
// compare its contents with the source of the facts: the libraries' own version calls, the command
// table and the panel definitions. Little is therefore written twice, and a new command has to
// appear in the window without a change here.
class DesktopHelpTest : public BoardControlTest
{
  protected:
    void SetUp() override
    {
        BoardControlTest::SetUp();
        startDesktop();
    }

    static void choose(const char *callback)
    {
        ui::testing::registeredMenuCallback(callback)(uir::MENUBAR, 0, nullptr, PANELMAIN);
    }

    // Copies the table's texts row by row. The window must exist, which is why the tests assert
    // that first.
    static std::vector<std::vector<std::string>> rowsOf(const desktop::ReferenceWindow *window)
    {
        std::vector<std::vector<std::string>> rows;
        const QTableWidget *table = window->table();
        for (int row = 0; row < table->rowCount(); ++row) {
            std::vector<std::string> cells;
            for (int column = 0; column < table->columnCount(); ++column)
                cells.push_back(table->item(row, column)->text().toStdString());
            rows.push_back(cells);
        }
        return rows;
    }
};

TEST_F(DesktopHelpTest, AboutNamesTheVersionTheLibrariesWithTheirVersionsAndMit)
{
    // Asked of the libusb library the test runs with, and joined as major.minor.micro, the form
    // the box is expected to show.
    const libusb_version *usb = libusb_get_version();
    const std::string usbVersion =
        std::to_string(usb->major) + "." + std::to_string(usb->minor) + "." + std::to_string(usb->micro);
    // The box is created by the first call of its callback, so before that there must be none.
    EXPECT_EQ(desktop::testing::aboutBox(), nullptr) << "made on first use";
    choose("show_about");
    ASSERT_NE(desktop::testing::aboutBox(), nullptr);
    EXPECT_TRUE(desktop::testing::aboutBox()->isVisible());
    const std::string text = desktop::testing::aboutBox()->text().toStdString();
    // The texts are searched for one by one, so their order and layout in the box are free; a
    // failure prints the whole text.
    for (const std::string &expected :
         {std::string("vorx-control ") + kVersionNumber, std::string("Qt ") + qVersion(),
          std::string("libftdi1 ") + ftdi_get_library_version().version_str, "libusb " + usbVersion,
          std::string("Licence: MIT")})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
}

TEST(Licence, TheLicenceFileAndTheDebianCopyrightSayMit)
{
    // Two steps up from the support directory lead to the root of the sources. The macro must not
    // end in a slash, as the first step would then remove only that.
    const fs::path root = fs::path(VORX_TEST_SUPPORT_DIR).parent_path().parent_path();
    // rfind() with position 0 looks for the text at the very start only, so a result of 0 means
    // that the file begins with it.
    EXPECT_EQ(contentsOf(root / "LICENSE").rfind("MIT License\n", 0), 0u);
    const std::string copyright = contentsOf(root / "install/copyright");
    EXPECT_EQ(
        copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
        0u);
    // The leading line break ties each field to the start of a line, so the same words in the
    // middle of a line do not count.
    EXPECT_NE(copyright.find("\nFiles: *\nCopyright: "), std::string::npos);
    EXPECT_NE(copyright.find("\nLicense: MIT\n Permission is hereby granted"), std::string::npos);
}

TEST_F(DesktopHelpTest, RemoteCommandsListsEveryCommandOfTheTableWithWhatItTakes)
{
    choose("show_remote_commands");
    ASSERT_NE(desktop::testing::remoteCommandsWindow(), nullptr);
    const auto rows = rowsOf(desktop::testing::remoteCommandsWindow());
    // A processor of the test's own, made just for its command table, against which the window's
    // rows are checked.
    const remote::CommandProcessor processor;
    // The sizes must agree before the loop, which uses one index for both lists; the rows are thus
    // also expected in the table's order.
    ASSERT_EQ(rows.size(), processor.commands().size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][0], processor.commands()[i].header.written());
        EXPECT_FALSE(rows[i][2].empty()) << rows[i][0] << " says what it takes or answers";
    }
    // Finds a row by its header exactly as written in the first column, with the capitals of the
    // short form, such as "MEASure:TEMPerature".
    const auto row = [&rows](const std::string &header) {
        const auto found =
            std::find_if(rows.begin(), rows.end(), [&header](const auto &r) { return r[0] == header; });
        return found == rows.end() ? std::vector<std::string>{} : *found;
    };
    // The columns are the header, whether it can be set or only queried, the values it takes, and
    // the unit or meaning.
    EXPECT_EQ(row("TAP1"), (std::vector<std::string>{"TAP1", "set and query", "0 to 0.375, MIN, MAX, DEF",
                                                     "fraction of the full output amplitude"}));
    EXPECT_EQ(row("MEASure:TEMPerature")[3], "\u00b0C");
    EXPECT_EQ(row("MMEMory:COMPare")[1], "query only");
    EXPECT_EQ(row("REGister:BIT31")[2], "0 or OFF, 1 or ON");
}

TEST_F(DesktopHelpTest, KeyboardListsTheMenusShortcutsAndLettersAndThePanelsKeys)
{
    choose("show_keyboard");
    ASSERT_NE(desktop::testing::keyboardWindow(), nullptr);
    // A set, because only the presence of a row matters: the order of the window's rows is free
    // and further rows are allowed.
    std::set<std::vector<std::string>> rows;
    for (const auto &r : rowsOf(desktop::testing::keyboardWindow()))
        rows.insert(r);
    // The last column says where a key works. For keys that belong to one panel it is that panel's
    // title, taken from its definition so that a changed title does not break the test.
    const std::vector<std::vector<std::string>> expected = {
        {"Ctrl+O", "File > Open configuration", "anywhere on the main panel"},
        {"Ctrl+Shift+S", "File > Save Configuration As...", "anywhere on the main panel"},
        {"Ctrl+M", "Monitors > Monitors", "anywhere on the main panel"},
        {"Alt+F", "opens the File menu", "the main panel's menu bar"},
        {"Alt+L", "opens the Help menu", "the main panel's menu bar"},
        {"A", "Help > About", "while the Help menu is open"},
        {"Alt+Q", "presses \"Quit\"", ui::mainPanelDefinition().title},
        {"Escape", "closes the panel, as its close button does", ui::registerPanelDefinition().title},
    };
    for (const auto &row : expected)
        EXPECT_TRUE(rows.count(row)) << row[0] << " " << row[1];
}

} // namespace
