// The settings files over SCPI: names are taken in the settings folder, a
// name that leads out of it is refused and touches nothing, and the catalog
// lists the settings files there.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdlib.h>

#include "remote/command_processor.h"
#include "src/app/callback_table.h"
#include "src/app/settings_file.h"
#include "tests/gui/board_control_fixture.h"
#include "tests/support/settled_link.h"

namespace
{

namespace fs = std::filesystem;

constexpr double kStartTap1 = 0.02142857142857143;

std::string contentsOf(const fs::path &path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A scratch settings folder and, beside it, a folder the client may not reach.
class RemoteFileCommands : public BoardControlTest
{
  protected:
    void SetUp() override
    {
        BoardControlTest::SetUp();
        registerProgramCallbacks();
        std::string pattern = (fs::temp_directory_path() / "vorx-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
        inside = scratch / "settings";
        outside = scratch / "elsewhere";
        fs::create_directories(inside / "sub");
        fs::create_directories(outside);
        int failure = 0;
        auto folder = remote::SettingsFolder::open(inside.string(), &failure);
        ASSERT_TRUE(folder) << std::strerror(failure);
        processor = std::make_unique<remote::CommandProcessor>(std::move(folder));
        if (errorOf("MMEM:CAT?") != 0)
            GTEST_SKIP() << "the kernel does not resolve names beneath a folder (openat2)";
    }

    void TearDown() override
    {
        processor.reset();
        fs::remove_all(scratch);
        BoardControlTest::TearDown();
    }

    int errorOf(const std::string &line)
    {
        const remote::LineResult result = processor->execute(line);
        return result.error ? result.error->code : 0;
    }

    std::string answer(const std::string &line)
    {
        const remote::LineResult result = processor->execute(line);
        EXPECT_FALSE(result.error) << line << ": " << remote::formatError(*result.error);
        return result.answer.value_or("<none>");
    }

    // A settings file with Tap 1 at 0.3, the panel left as it was.
    void writeSettingsFile(const fs::path &path)
    {
        const double before = value(PANELMAIN, PANELMAIN_NUM_TUNE1);
        ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_TUNE1, 0.3);
        ASSERT_EQ(SaveSettings(path.string()), 1);
        ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_TUNE1, before);
    }

    fs::path scratch, inside, outside;
    std::unique_ptr<remote::CommandProcessor> processor;
};

TEST_F(RemoteFileCommands, SettingsAreStoredAndLoadedByNameInTheFolder)
{
    ASSERT_EQ(errorOf("TAP1 0.3;:DATA:CROS 1.5;:MMEM:STOR 'saved.cfg'"), 0);
    ASSERT_EQ(errorOf("MMEM:STOR \"sub/copy.cfg\""), 0);
    EXPECT_EQ(contentsOf(inside / "saved.cfg"), contentsOf(inside / "sub/copy.cfg"));
    ASSERT_EQ(errorOf("TAP1 0.1;:DATA:CROS -1"), 0);
    settledBoard().clearHistory();
    ASSERT_EQ(errorOf("MMEMory:LOAD \"./sub/copy.cfg\""), 0);
    EXPECT_EQ(answer("TAP1?;:DATA:CROS?"), "0.3;1.5");
    EXPECT_EQ(loadedCode(2), static_cast<int>(4095 - 511.875 * (1.5 + 4)));

    EXPECT_EQ(errorOf("MMEM:LOAD 'missing.cfg'"), -256);
    EXPECT_EQ(errorOf("MMEM:LOAD 'sub'"), -256);
    EXPECT_EQ(errorOf("MMEM:STOR 'no-such-folder/x.cfg'"), -257);
    std::ofstream(inside / "short.cfg") << "INV1 0\n";
    EXPECT_EQ(errorOf("MMEM:LOAD 'short.cfg'"), -200);
}

TEST_F(RemoteFileCommands, ALinkInsideTheFolderIsReadThroughButNeverWrittenThrough)
{
    writeSettingsFile(inside / "sub/target.cfg");
    const std::string targetText = contentsOf(inside / "sub/target.cfg");
    fs::create_symlink("sub/target.cfg", inside / "alias.cfg");
    fs::create_directory_symlink("sub", inside / "sub-alias");
    ASSERT_EQ(errorOf("MMEM:LOAD 'alias.cfg'"), 0);
    EXPECT_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE1), 0.3);
    ASSERT_EQ(errorOf("TAP1 0;:MMEM:LOAD 'sub-alias/target.cfg'"), 0);
    EXPECT_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE1), 0.3);

    ASSERT_EQ(errorOf("TAP1 0.1"), 0);
    for (const std::string name : {"alias.cfg", "sub-alias/target.cfg", "sub-alias/new.cfg"}) {
        const remote::LineResult result = processor->execute("MMEM:STOR '" + name + "'");
        ASSERT_TRUE(result.error) << name;
        EXPECT_EQ(result.error->code, -257) << name;
        EXPECT_NE(result.error->text.find("through a symbolic link"), std::string::npos)
            << result.error->text;
    }
    EXPECT_TRUE(fs::is_symlink(inside / "alias.cfg"));
    EXPECT_EQ(contentsOf(inside / "sub/target.cfg"), targetText);
    EXPECT_FALSE(fs::exists(inside / "sub/new.cfg"));
    EXPECT_EQ(std::distance(fs::directory_iterator(inside / "sub"), fs::directory_iterator()), 1);
}

// Every name that leads out of the folder, for reading and for writing.
TEST_F(RemoteFileCommands, ANameLeadingOutOfTheFolderIsRefusedAndTouchesNothing)
{
    writeSettingsFile(outside / "x.cfg");
    const std::string outsideText = contentsOf(outside / "x.cfg");
    fs::create_symlink(outside / "x.cfg", inside / "absolute-link.cfg");
    fs::create_symlink("../elsewhere/x.cfg", inside / "relative-link.cfg");
    fs::create_symlink(outside, inside / "folder-link");
    fs::create_symlink(outside, inside / "sub/deep-folder-link");
    fs::create_symlink(inside / "sub/target.cfg", inside / "absolute-link-inside.cfg");
    const std::string names[] = {
        (outside / "x.cfg").string(), // absolute
        "../elsewhere/x.cfg",         // up and out
        "sub/../../elsewhere/x.cfg",  // down, then out
        "sub/../saved.cfg",           // a ".." that would stay inside
        "absolute-link.cfg",          // a link to a file outside
        "relative-link.cfg",          // the same, relative
        "folder-link/x.cfg",          // through a link to a folder outside
        "sub/deep-folder-link/x.cfg", // the same, further down
        "absolute-link-inside.cfg",   // an absolute link is never resolved beneath the folder
        "",                           // no name
        "sub/",                       // a folder
    };
    for (const std::string &name : names) {
        settledBoard().clearHistory();
        EXPECT_EQ(errorOf("MMEM:LOAD '" + name + "'"), -256) << name;
        EXPECT_EQ(registerLoads(), 0u) << name;
        EXPECT_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE1), kStartTap1) << name;
        EXPECT_EQ(errorOf("MMEM:STOR '" + name + "'"), -257) << name;
        EXPECT_EQ(contentsOf(outside / "x.cfg"), outsideText) << name;
    }
    EXPECT_EQ(errorOf("MMEM:STOR 'folder-link/new.cfg'"), -257);
    EXPECT_EQ(errorOf("MMEM:STOR '" + (outside / "new.cfg").string() + "'"), -257);
    EXPECT_FALSE(fs::exists(outside / "new.cfg"));
    EXPECT_FALSE(fs::exists(inside / "saved.cfg"));
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
}

TEST_F(RemoteFileCommands, TheCatalogListsTheSettingsFilesOfTheFolder)
{
    const std::string free = answer("MMEM:CAT?");
    EXPECT_EQ(free.substr(0, 2), "0,") << free;
    EXPECT_EQ(free.find('"'), std::string::npos) << free;

    std::ofstream(inside / "b.cfg") << "12345";
    std::ofstream(inside / "a.cfg") << "123";
    std::ofstream(inside / "notes.txt") << "not settings";
    std::ofstream(inside / "sub/deeper.cfg") << "not at the top";
    fs::create_directories(inside / "folder.cfg");
    fs::create_symlink("b.cfg", inside / "link.cfg");
    std::ofstream(outside / "x.cfg") << "outside";
    fs::create_symlink("../elsewhere/x.cfg", inside / "out.cfg");

    const std::string listing = answer("MMEM:CAT?");
    const size_t firstComma = listing.find(',');
    const size_t secondComma = listing.find(',', firstComma + 1);
    EXPECT_EQ(listing.substr(0, firstComma), "13");
    EXPECT_GT(std::stoull(listing.substr(firstComma + 1, secondComma - firstComma - 1)), 0u);
    EXPECT_EQ(listing.substr(secondComma), ",\"a.cfg,,3\",\"b.cfg,,5\",\"link.cfg,,5\"");
}

} // namespace
