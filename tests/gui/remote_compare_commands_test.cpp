// MMEMory:COMPare? over the remote interface: the keys whose values differ
// between the panel and a file of the settings folder, the file read without
// touching the panel or the board, and a name leading out of the folder
// refused as MMEMory:LOAD refuses it.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdlib.h>

#include "remote/command_processor.h"
#include "src/app/settings_file.h"
#include "tests/gui/board_control_fixture.h"

namespace
{

namespace fs = std::filesystem;

// Each test gets its own scratch directory: "settings" is handed to the processor as its folder,
// and "elsewhere" beside it must stay out of reach.
class RemoteCompare : public BoardControlTest
{
  protected:
    void SetUp() override
    {
        BoardControlTest::SetUp();
        std::string pattern = (fs::temp_directory_path() / "vorx-compare-XXXXXX").string();
        // mkdtemp fills in the six X characters in place, so it needs the string's writable
        // buffer, and pattern holds the real name only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
        inside = scratch / "settings";
        fs::create_directories(inside / "sub");
        fs::create_directories(scratch / "elsewhere");
        int failure = 0;
        auto folder = remote::SettingsFolder::open(inside.string(), &failure);
        ASSERT_TRUE(folder) << std::strerror(failure);
        processor = std::make_unique<remote::CommandProcessor>(std::move(folder));
        // The catalog query serves as a probe. A skip in SetUp leaves out the test body, yet
        // TearDown still runs and removes the scratch directory.
        if (processor->execute("MMEM:CAT?").error)
            GTEST_SKIP() << "the kernel does not resolve names beneath a folder (openat2)";
    }

    void TearDown() override
    {
        processor.reset();
        fs::remove_all(scratch);
        BoardControlTest::TearDown();
    }

    // What the panel shows, with the values of some lines replaced.
    static void writeFile(const fs::path &path, const std::map<std::string, std::string> &replaced)
    {
        std::ofstream file(path);
        for (const SettingsEntry &entry : PanelSettingsEntries()) {
            // A key in replaced that no panel entry has is silently left out, so a misspelt one
            // would leave the file equal to the panel.
            const auto found = replaced.find(entry.key);
            file << entry.key << ' ' << (found == replaced.end() ? *entry.value : found->second) << '\n';
        }
    }

    std::string answer(const std::string &line)
    {
        const remote::LineResult result = processor->execute(line);
        // The streamed text is evaluated only when the expectation fails, so the error is
        // dereferenced only when there is one.
        EXPECT_FALSE(result.error) << line << ": " << remote::formatError(*result.error);
        return result.answer.value_or("<none>");
    }

    int errorOf(const std::string &line)
    {
        const remote::LineResult result = processor->execute(line);
        return result.error ? result.error->code : 0;
    }

    fs::path scratch;
    fs::path inside;
    std::unique_ptr<remote::CommandProcessor> processor;
};

TEST_F(RemoteCompare, AnswersTheDifferingKeysInTheFilesOrderAndTouchesNothing)
{
    // The lines are written in the order of PanelSettingsEntries, not of this list, and the answer
    // must keep that order.
    writeFile(inside / "sub/cold.cfg", {{"TUNE3", "0.4000"}, {"INV1", "1"}, {"VTH", "nan"}});
    writeFile(inside / "same.cfg", {});
    // Counted after the files are written, so a later difference can come only from the queries.
    const size_t loads = registerLoads();
    const size_t channels = channelLoads();
    const double tap3 = value(PANELMAIN, PANELMAIN_NUM_TUNE3);

    EXPECT_EQ(answer("MMEM:COMP? \"sub/cold.cfg\""), "\"INV1,TUNE3,VTH\"");
    EXPECT_EQ(answer("MMEMory:COMPare? 'same.cfg'"), "\"\"");
    EXPECT_EQ(registerLoads(), loads);
    EXPECT_EQ(channelLoads(), channels);
    EXPECT_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE3), tap3);
    EXPECT_EQ(switchValue(PANELMAIN, PANELMAIN_RING_INV1), 0);
    // The tap is set first, to the 0.4 that the file writes as 0.4000, so TUNE3 drops out of the
    // answer, while nan still counts as different.
    EXPECT_EQ(answer("TAP3 0.4;:MMEM:COMP? 'sub/cold.cfg'"), "\"INV1,VTH\"") << "compared with the panel now";
}

TEST_F(RemoteCompare, ANameOutsideTheFolderOrNoFileIsRefused)
{
    // A complete settings file, so that its content gives no reason for the refusal.
    writeFile(scratch / "elsewhere/x.cfg", {});
    fs::create_symlink("../elsewhere/x.cfg", inside / "out.cfg");
    fs::create_symlink(scratch / "elsewhere", inside / "folder-link");
    const std::string names[] = {(scratch / "elsewhere/x.cfg").string(),
                                 "../elsewhere/x.cfg",
                                 "sub/../same.cfg",
                                 "out.cfg",
                                 "folder-link/x.cfg",
                                 "missing.cfg",
                                 "sub"};
    for (const std::string &name : names)
        EXPECT_EQ(errorOf("MMEM:COMP? '" + name + "'"), -256) << name;
    // These three are wrong in form, whatever file they name, and each gets a code of its own.
    EXPECT_EQ(errorOf("MMEM:COMP?"), -109) << "the name is required";
    EXPECT_EQ(errorOf("MMEM:COMP? 3"), -104) << "a name is quoted";
    EXPECT_EQ(errorOf("MMEM:COMP 'same.cfg'"), -113) << "a query only";
}

} // namespace
