// The readings log file: header when new, appended rows, and a file that
// cannot be written reported once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "monitors/readings_csv.h"
#include "monitors/readings_log.h"

namespace
{

using namespace monitors;

class ReadingsLogFile : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        directory =
            std::filesystem::temp_directory_path() / ("vorx-readings-log-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory);
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    static std::string contents(const std::filesystem::path &path)
    {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    static Sample sample(int second, double temperature)
    {
        return Sample{Clock::time_point(std::chrono::seconds(1'800'000'000 + second)), true, temperature,
                      -1.5, -0.25};
    }

    std::filesystem::path directory;
    std::vector<std::string> complaints;
    ReadingsLog log{[this](const std::string &text) { complaints.push_back(text); }};
};

TEST_F(ReadingsLogFile, ANewFileGetsTheHeaderThenOneRowPerReading)
{
    const auto path = directory / "new.csv";
    ASSERT_TRUE(log.start(path.string()));
    EXPECT_TRUE(log.running());
    log.append(sample(0, 30.0), "VORX_4270-EV", "A1", "");
    // Each row is in the file as soon as it is appended.
    EXPECT_EQ(contents(path), logHeader() + "\n" + logRow(sample(0, 30.0), "VORX_4270-EV", "A1", "") + "\n");
    log.append(sample(1, 31.0), "VORX_4270-EV", "A1", "");
    log.stop();
    log.append(sample(2, 32.0), "VORX_4270-EV", "A1", "");
    EXPECT_FALSE(log.running());
    EXPECT_EQ(contents(path), logHeader() + "\n" + logRow(sample(0, 30.0), "VORX_4270-EV", "A1", "") + "\n" +
                                  logRow(sample(1, 31.0), "VORX_4270-EV", "A1", "") + "\n");
    EXPECT_TRUE(complaints.empty());
}

TEST_F(ReadingsLogFile, ACrossedLimitMarksItsRowAndANoteHasARowOfItsOwn)
{
    const auto path = directory / "marked.csv";
    ASSERT_TRUE(log.start(path.string()));
    log.append(sample(0, 90.0), "VORX_4270-EV", "A1", "die temperature 90.000 above its high limit 85");
    log.appendNote(sample(1, 0.0).time, "heater on, \"fan\" off");
    std::stringstream rows(contents(path));
    std::string header, marked, note;
    std::getline(rows, header);
    std::getline(rows, marked);
    std::getline(rows, note);
    EXPECT_EQ(marked.substr(marked.find(",90.00,")),
              ",90.00,-1.500,-0.250,VORX_4270-EV,A1,die temperature 90.000 above its high limit 85,");
    EXPECT_EQ(note.substr(note.find(',')), ",,,,,,,\"heater on, \"\"fan\"\" off\"");
}

TEST_F(ReadingsLogFile, AnExistingFileIsAppendedToWithoutASecondHeader)
{
    const auto path = directory / "existing.csv";
    std::ofstream(path) << "earlier rows\n";
    ASSERT_TRUE(log.start(path.string()));
    log.append(sample(0, 30.0), "", "", "");
    EXPECT_EQ(contents(path), "earlier rows\n" + logRow(sample(0, 30.0), "", "", "") + "\n");

    const auto empty = directory / "empty.csv";
    std::ofstream{empty};
    ASSERT_TRUE(log.start(empty.string()));
    EXPECT_EQ(contents(empty), logHeader() + "\n");
}

TEST_F(ReadingsLogFile, AFileThatCannotBeOpenedIsReportedOnceAndNothingIsLogged)
{
    const std::filesystem::path paths[] = {directory / "missing" / "log.csv", directory};
    for (const auto &path : paths) {
        complaints.clear();
        EXPECT_FALSE(log.start(path.string())) << path;
        EXPECT_FALSE(log.running());
        log.append(sample(0, 30.0), "VORX_4270-EV", "A1", "");
        ASSERT_EQ(complaints.size(), 1u) << path;
        EXPECT_NE(complaints[0].find("Unable to write the readings log " + path.string() + ": "),
                  std::string::npos)
            << complaints[0];
        EXPECT_NE(complaints[0].find("Logging has stopped."), std::string::npos);
    }
}

TEST_F(ReadingsLogFile, AWriteThatFailsIsReportedOnceAndStopsTheLog)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full to make writes fail";
    // /dev/full opens and reads as empty, so the header is the first write to fail.
    EXPECT_FALSE(log.start("/dev/full"));
    EXPECT_FALSE(log.running());
    for (int second = 0; second < 3; ++second)
        log.append(sample(second, 30.0), "VORX_4270-EV", "A1", "");
    ASSERT_EQ(complaints.size(), 1u);
    EXPECT_NE(complaints[0].find("No space left on device"), std::string::npos) << complaints[0];
}

} // namespace
