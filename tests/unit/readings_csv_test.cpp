// The rows of the readings log and of the plot's exported data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "monitors/readings_csv.h"

namespace
{

using namespace monitors;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Local time with daylight saving: UTC+1 in winter, UTC+2 in summer.
class ReadingsCsv : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        const char *tz = std::getenv("TZ");
        savedTz_ = tz ? tz : "";
        hadTz_ = tz != nullptr;
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    void TearDown() override
    {
        if (hadTz_)
            setenv("TZ", savedTz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // 2026-01-15 12:00:00 UTC and 2026-07-15 12:00:00 UTC.
    static constexpr Clock::time_point kWinterNoon{seconds(1'768'478'400)};
    static constexpr Clock::time_point kSummerNoon{seconds(1'784'116'800)};

  private:
    std::string savedTz_;
    bool hadTz_ = false;
};

TEST_F(ReadingsCsv, TimesAreIso8601LocalWithMillisecondsAndOffset)
{
    const struct {
        Clock::time_point time;
        const char *text;
    } cases[] = {
        {kWinterNoon, "2026-01-15T13:00:00.000+01:00"},
        {kWinterNoon + milliseconds(42), "2026-01-15T13:00:00.042+01:00"},
        {kWinterNoon + milliseconds(999) + std::chrono::microseconds(999), "2026-01-15T13:00:00.999+01:00"},
        {kSummerNoon + seconds(59) + milliseconds(7), "2026-07-15T14:00:59.007+02:00"},
        {Clock::time_point(milliseconds(-1)), "1970-01-01T00:59:59.999+01:00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isoLocalTime(c.time), c.text);

    setenv("TZ", "NST+3:30", 1);
    tzset();
    EXPECT_EQ(isoLocalTime(kWinterNoon), "2026-01-15T08:30:00.000-03:30");
}

TEST_F(ReadingsCsv, RowsShowTheReadingsAsThePanelDoesAndNothingWithoutABoard)
{
    EXPECT_EQ(logHeader(),
              "Time,Die Temperature (\u00b0C),Duty Cycle 1 (V),Duty Cycle 2 (V),Board,Serial,Limit,Note");
    EXPECT_EQ(logRow(Sample{kWinterNoon, true, 32.0, -1.5, -0.25}, "VORX_4270-EV", "A1", ""),
              "2026-01-15T13:00:00.000+01:00,32.00,-1.500,-0.250,VORX_4270-EV,A1,,");
    EXPECT_EQ(logRow(Sample{kWinterNoon, true, 27.475000001, -4.09575, 0.0004}, "ZUV-0001", "B,2", ""),
              "2026-01-15T13:00:00.000+01:00,27.48,-4.096,0.000,ZUV-0001,\"B,2\",,");
    EXPECT_EQ(logRow(Sample{kWinterNoon, false, 78.67, -4.09575, -4.09575}, "VORX_4270-EV", "A1", ""),
              "2026-01-15T13:00:00.000+01:00,,,,,,,");

    EXPECT_EQ(plotDataHeader(), "Time,Die Temperature (\u00b0C),Duty Cycle 1 (V),Duty Cycle 2 (V),Note");
    EXPECT_EQ(plotDataRow(Sample{kWinterNoon, true, 32.0, -1.5, -0.25}),
              "2026-01-15T13:00:00.000+01:00,32.00,-1.500,-0.250,");
    EXPECT_EQ(plotDataRow(Sample{kWinterNoon, false, 32.0, -1.5, -0.25}),
              "2026-01-15T13:00:00.000+01:00,,,,");
    EXPECT_EQ(plotNoteRow(kWinterNoon, "fan, off"), "2026-01-15T13:00:00.000+01:00,,,,\"fan, off\"");
}

TEST(CsvField, QuotedOnlyWhenItHasToBe)
{
    EXPECT_EQ(csvField("VORX_4270-EV"), "VORX_4270-EV");
    EXPECT_EQ(csvField(""), "");
    EXPECT_EQ(csvField("A,B"), "\"A,B\"");
    EXPECT_EQ(csvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(csvField("two\nlines"), "\"two\nlines\"");
}

} // namespace
