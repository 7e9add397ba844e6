// The limits on the monitors, with the virtual board's ADC inputs setting the
// readings: a trip after N readings in a row turns the reading red in the
// Monitors window and on the status strip and marks the log row; a dead link
// never trips; the Limits window's refusals; the settings store; "put back"
// with no sweep running. Read-back ticks are driven directly.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QSpinBox>
#include <QStatusBar>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "board_window/die_temperature.h"
#include "monitors/limits_in_force.h"
#include "monitors/limits_store.h"
#include "monitors/monitors.h"
#include "monitors/monitors_testing.h"
#include "src/app/settings_file.h"
#include "sweep/sweep.h"
#include "tests/support/monitor_panels_fixture.h"
#include "tests/support/settled_link.h"

namespace
{

using monitors::Reading;

// Runs the limits against the virtual board: a test puts limits in force, feeds temperatures
// through the ADC input one read-back tick at a time, and looks at the outcome in the window, the
// status strip, the log or the settings. The limits in force outlive a test, so teardown resets
// them. Files go to a directory of the fixture's own, removed at the end.
class Limits : public MonitorPanelsTest
{
  protected:
    void SetUp() override
    {
        MonitorPanelsTest::SetUp();
        startMonitors("");
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        directory = std::filesystem::temp_directory_path() / ("vorx-limits-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory);
    }

    void TearDown() override
    {
        monitors::setLimitsInForce(monitors::LimitSettings{});
        MonitorPanelsTest::TearDown();
        std::filesystem::remove_all(directory);
    }

    static void tickAt(double degrees)
    {
        // The input has to be set before the tick, as the tick is what reads it. Degrees become
        // the voltage that the program converts back into a temperature.
        settledBoard().setAdcInput(board_window::kTemperatureChannel,
                                   board_window::adcVoltsForTemperature(degrees));
        readBackTick();
    }

    static monitors::LimitSettings temperatureAbove(double high, int count, monitors::LimitAction action)
    {
        monitors::LimitSettings limits;
        // There is no low bound, so only readings above the high one count. `count` is how many
        // must follow each other before the limit trips.
        limits.of(Reading::DieTemperature) = monitors::ReadingLimit{true, std::nullopt, high, count};
        limits.action = action;
        return limits;
    }

    static std::string limitNote()
    {
        const auto *panel = qobject_cast<QMainWindow *>(ui::testing::panelWidget(PANELMAIN));
        // Several labels may share this object name, so the limit note is told apart by its text.
        // With no such note the result is an empty string.
        for (const QLabel *note : panel->statusBar()->findChildren<QLabel *>("statusNote"))
            if (note->text().contains("Limit crossed"))
                return note->text().toStdString();
        return {};
    }

    static std::vector<std::string> lines(const std::filesystem::path &path)
    {
        std::ifstream file(path);
        std::vector<std::string> result;
        for (std::string line; std::getline(file, line);)
            result.push_back(line);
        return result;
    }

    std::filesystem::path directory;
};

TEST_F(Limits, ATripAfterNInARowTurnsTheReadingRedAndMarksTheLogRow)
{
    const auto log = directory / "log.csv";
    // Logging is stopped and the monitors are started again with a path, so the rows counted below
    // come only from this test's ticks.
    stop_logging(uir::MENUBAR, MENUBAR_MENU1_2_STOP_LOGGING, nullptr, PANELMAIN);
    startMonitors(log.string());
    monitors::setLimitsInForce(temperatureAbove(60.0, 2, monitors::LimitAction::Warn));
    open_monitors_window(uir::MENUBAR, MENUBAR_MONITORS_OPEN, nullptr, PANELMAIN);
    monitors::MonitorsWindow *window = monitors::testing::window();

    // With a limit of 60 and a count of 2, the readings 40, 70, 71, 40 make rows of 0, 1, 2 and 0
    // outside: the trip comes at 71 and the last reading clears it.
    tickAt(40.0);
    tickAt(70.0); // the first outside: not yet
    EXPECT_FALSE(monitors::limitCrossed(Reading::DieTemperature));
    EXPECT_FALSE(window->shownAsCrossed(Reading::DieTemperature));
    EXPECT_EQ(limitNote(), "");
    tickAt(71.0);
    EXPECT_TRUE(monitors::limitCrossed(Reading::DieTemperature));
    EXPECT_TRUE(window->shownAsCrossed(Reading::DieTemperature));
    EXPECT_FALSE(window->shownAsCrossed(Reading::DutyCycle1));
    EXPECT_NE(limitNote().find("die temperature 71.0"), std::string::npos) << limitNote();
    EXPECT_NE(limitNote().find("color: red"), std::string::npos);
    EXPECT_EQ(monitors::limitTrips(), 1u);
    tickAt(40.0);
    EXPECT_FALSE(window->shownAsCrossed(Reading::DieTemperature));
    EXPECT_EQ(limitNote(), "");

    const std::vector<std::string> rows = lines(log);
    // One heading line and four ticks, so rows[2] is the 70 degree reading, rows[3] the trip at 71
    // and rows[4] the return to 40.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[2].back(), ',') << "outside once, not yet crossed: " << rows[2];
    EXPECT_NE(rows[3].find(",die temperature 71.0"), std::string::npos) << rows[3];
    EXPECT_NE(rows[3].find("above its high limit 60,"), std::string::npos) << rows[3];
    // Two commas at the end mean that the last two fields are empty again.
    EXPECT_EQ(rows[4].substr(rows[4].size() - 2), ",,") << rows[4];
}

TEST_F(Limits, ADeadLinkNeverTripsNorCountsTowardsARow)
{
    monitors::setLimitsInForce(temperatureAbove(60.0, 2, monitors::LimitAction::Warn));
    tickAt(70.0);
    settledBoard().unplug();
    // The watchdog notices the missing board first, so both read-backs run with the link known to
    // be dead.
    watchdogTick();
    readBackTick();
    readBackTick();
    EXPECT_FALSE(monitors::limitCrossed(Reading::DieTemperature));
    settledBoard().plug();
    watchdogTick();
    // One reading outside came before the gap and one comes after it. Had the row carried over,
    // this would be the second of two and would trip.
    tickAt(70.0);
    EXPECT_FALSE(monitors::limitCrossed(Reading::DieTemperature)) << "the row started again after the gap";
    EXPECT_EQ(monitors::limitTrips(), 0u);
}

TEST_F(Limits, PutBackWithNoSweepRunningRestoresTheLastSettingsWithinTheLimits)
{
    startSweep();
    // A count of 1 lets the single reading of 80 trip at once.
    monitors::setLimitsInForce(temperatureAbove(60.0, 1, monitors::LimitAction::PutBack));
    tickAt(40.0);
    // The settings at the time of the 40 degree reading are the ones expected back after the trip.
    const std::string within = settingsFileText();
    ui::setCtrlVal(PANELMAIN, PANELMAIN_NUM_TUNE1, 0.25);
    // Without a real change here, the comparison after the trip would pass even if nothing were
    // put back.
    ASSERT_NE(settingsFileText(), within);
    tickAt(80.0);
    usblink::settle();
    EXPECT_EQ(settingsFileText(), within);
    EXPECT_EQ(monitors::limitTrips(), 1u);
}

TEST_F(Limits, TheWindowRefusesBoundsThatMakeNoLimitAndKeepsWhatItApplies)
{
    open_limits_window(uir::MENUBAR, MENUBAR_MONITORS_LIMITS, nullptr, PANELMAIN);
    monitors::LimitsWindow *window = monitors::testing::limitsWindow();
    ASSERT_NE(window, nullptr);
    const monitors::LimitsWindow::Row &row = window->row(Reading::DutyCycle2);
    EXPECT_FALSE(row.enabled->isChecked()) << "none is set by default";
    EXPECT_EQ(row.count->value(), 1);

    const struct {
        const char *low;
        const char *high;
        const char *refusal;
    } refused[] = {
        {"", "", "duty cycle 2: a limit needs a low or a high bound"},
        {"abc", "1", "duty cycle 2: the low limit is no number"},
        {"2", "1", "duty cycle 2: the low limit is above the high limit"},
    };
    row.enabled->setChecked(true);
    for (const auto &c : refused) {
        row.low->setText(c.low);
        row.high->setText(c.high);
        EXPECT_FALSE(window->apply()) << c.refusal;
        EXPECT_EQ(window->refusalLabel()->text().toStdString(), c.refusal);
        // A refused apply leaves the limits in force as they were, here with none enabled.
        EXPECT_FALSE(monitors::limitsInForce().anyEnabled());
    }

    row.low->setText("-3.5");
    // An empty field beside a filled one is accepted and means no bound on that side.
    row.high->setText("");
    row.count->setValue(4);
    window->actionChoice()->setCurrentIndex(1);
    ASSERT_TRUE(window->apply());
    // Reading the limits back from the store shows that apply() saved them as well as accepting
    // them.
    const monitors::LimitSettings stored = monitors::loadLimits();
    const monitors::ReadingLimit &limit = stored.of(Reading::DutyCycle2);
    EXPECT_TRUE(limit.enabled);
    // -3.5 is exact in binary, so the stored value can be compared without a tolerance.
    EXPECT_EQ(limit.low, -3.5);
    EXPECT_FALSE(limit.high.has_value());
    EXPECT_EQ(limit.count, 4);
    // Ties index 1 of the action choice to StopSweep: reordering the entries would break this.
    EXPECT_EQ(stored.action, monitors::LimitAction::StopSweep);
    EXPECT_FALSE(stored.of(Reading::DieTemperature).enabled);
}

} // namespace
