// The monitors on the read-back of the virtual board: the readings log, the
// Monitors window's plot and latest values, its controls and exports, and
// --log-readings. Read-back ticks are driven directly, each a second after
// the last on the monitors' clock.
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "monitors/monitors.h"
#include "monitors/monitors_testing.h"
#include "monitors/readings_csv.h"
#include "src/lowlevel.h"
#include "tests/support/direct_statistics.h"
#include "tests/support/monitor_panels_fixture.h"
#include "tests/support/program_fixture.h"
#include "tests/support/settled_link.h"

namespace
{

using monitors::Clock;
using monitors::Reading;
using std::chrono::minutes;
using std::chrono::seconds;

constexpr int kTemperatureChannel = 3;

// Volts on channel 3 for a die temperature (T = 12.5 V + 27.475).
double voltsFor(double degrees)
{
    return (degrees - 27.475) / 12.5;
}

std::vector<std::string> lines(const std::filesystem::path &path)
{
    std::ifstream file(path);
    std::vector<std::string> result;
    for (std::string line; std::getline(file, line);)
        result.push_back(line);
    return result;
}

std::vector<std::string> fields(const std::string &row)
{
    std::vector<std::string> result;
    std::stringstream stream(row);
    for (std::string field; std::getline(stream, field, ',');)
        result.push_back(field);
    if (!row.empty() && row.back() == ',')
        result.push_back("");
    return result;
}

class Monitors : public MonitorPanelsTest
{
  protected:
    void SetUp() override
    {
        MonitorPanelsTest::SetUp();
        monitors::testing::setClock([this] { return now; });
        ui::testing::setMessageHandler([this](const std::string &title, const std::string &text) {
            messages.push_back(title + "|" + text);
        });
        startMonitors("");
        directory = std::filesystem::temp_directory_path() / ("vorx-monitors-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory);
    }

    void TearDown() override
    {
        MonitorPanelsTest::TearDown();
        std::filesystem::remove_all(directory);
    }

    // One read-back tick, a second after the last.
    void tick()
    {
        now += seconds(1);
        readBackTick();
    }

    void setInputs(double degrees, double duty1, double duty2)
    {
        settledBoard().setAdcInput(kTemperatureChannel, voltsFor(degrees));
        settledBoard().setAdcInput(1, duty1);
        settledBoard().setAdcInput(2, duty2);
    }

    // The file dialog answers with this path, or is cancelled for an empty one.
    void answerFileDialogWith(const std::filesystem::path &path)
    {
        ui::testing::setFileSelectHandler(
            [path](const std::string &, ui::FileSelectMode, std::string *chosen) {
                if (path.empty())
                    return 0;
                *chosen = path.string();
                return 1;
            });
    }

    void unplug()
    {
        settledBoard().unplug();
        watchdogTick();
    }
    void plugIn()
    {
        settledBoard().plug();
        watchdogTick();
    }

    static monitors::MonitorsWindow *openWindow()
    {
        open_monitors_window(uir::MENUBAR, MENUBAR_MONITORS_OPEN, nullptr, PANELMAIN);
        return monitors::testing::window();
    }

    static double msecsOf(Clock::time_point time)
    {
        return std::chrono::duration<double, std::milli>(time.time_since_epoch()).count();
    }

    static QPushButton *button(QWidget *window, const QString &text)
    {
        for (QPushButton *candidate : window->findChildren<QPushButton *>())
            if (candidate->text() == text)
                return candidate;
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }

    // The points of each run drawn for a reading.
    static std::vector<QList<QPointF>> drawn(monitors::MonitorsWindow *window, Reading reading)
    {
        std::vector<QList<QPointF>> runs;
        for (QLineSeries *series : window->drawnSeries(reading))
            runs.push_back(series->points());
        return runs;
    }

    Clock::time_point now = Clock::time_point(seconds(1'800'000'000));
    std::filesystem::path directory;
    std::vector<std::string> messages;
};

TEST_F(Monitors, NTicksGiveNLogRowsWithTheirValuesInTimeOrder)
{
    const auto path = directory / "readings.csv";
    answerFileDialogWith(path);
    log_readings(uir::MENUBAR, MENUBAR_MENU1_2_LOG_READINGS, nullptr, PANELMAIN);

    const struct {
        double degrees, duty1, duty2;
        const char *fields; // temperature, duty cycles and board as logged
    } ticks[] = {
        {32.0, 1.5, 0.25, "32.00,-1.500,-0.250,VORX_4270-EV,VB000001,,"},
        {33.0, 1.25, 0.5, "33.00,-1.250,-0.500,VORX_4270-EV,VB000001,,"},
        {34.5, 0.00025, 4.0, "34.50,-0.000,-4.000,VORX_4270-EV,VB000001,,"},
        {60.0, 2.0, 1.0, "60.00,-2.000,-1.000,VORX_4270-EV,VB000001,,"},
    };
    std::vector<Clock::time_point> times;
    for (const auto &t : ticks) {
        setInputs(t.degrees, t.duty1, t.duty2);
        tick();
        times.push_back(now);
    }

    const std::vector<std::string> rows = lines(path);
    ASSERT_EQ(rows.size(), std::size(ticks) + 1);
    EXPECT_EQ(rows[0], monitors::logHeader());
    for (size_t i = 0; i < std::size(ticks); ++i) {
        EXPECT_EQ(rows[i + 1], monitors::isoLocalTime(times[i]) + "," + ticks[i].fields);
        if (i > 0) {
            EXPECT_LT(rows[i], rows[i + 1]) << "times in order";
        }
    }
    EXPECT_TRUE(messages.empty());

    stop_logging(uir::MENUBAR, MENUBAR_MENU1_2_STOP_LOGGING, nullptr, PANELMAIN);
    tick();
    EXPECT_EQ(lines(path).size(), std::size(ticks) + 1);
}

TEST_F(Monitors, AnUnplugIsAGapInTheLogAndInThePlot)
{
    const auto path = directory / "gap.csv";
    answerFileDialogWith(path);
    log_readings(uir::MENUBAR, MENUBAR_MENU1_2_LOG_READINGS, nullptr, PANELMAIN);
    monitors::MonitorsWindow *window = openWindow();
    setInputs(40.0, 1.0, 0.5);

    tick();
    tick();
    unplug();
    tick();
    tick();
    plugIn();
    tick();

    const std::vector<std::string> rows = lines(path);
    ASSERT_EQ(rows.size(), 6u);
    const std::vector<std::string> board = {"40.00", "-1.000", "-0.500", "VORX_4270-EV", "VB000001", "", ""};
    const std::vector<std::string> none = {"", "", "", "", "", "", ""};
    const std::vector<std::string> expected[] = {board, board, none, none, board};
    for (size_t i = 0; i < std::size(expected); ++i) {
        const std::vector<std::string> row = fields(rows[i + 1]);
        ASSERT_EQ(row.size(), 8u) << rows[i + 1];
        EXPECT_EQ(std::vector<std::string>(row.begin() + 1, row.end()), expected[i]) << rows[i + 1];
    }

    for (Reading reading : {Reading::DieTemperature, Reading::DutyCycle1, Reading::DutyCycle2}) {
        const auto runs = drawn(window, reading);
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0].size(), 2);
        EXPECT_EQ(runs[1].size(), 1);
    }
    EXPECT_EQ(window->latestText(Reading::DieTemperature), "40.00 \u00b0C");
    unplug();
    tick();
    EXPECT_EQ(window->latestText(Reading::DieTemperature), "\u2014");
    EXPECT_EQ(window->latestText(Reading::DutyCycle1), "\u2014");
}

TEST_F(Monitors, TheSeriesHoldTheValuesAndRedrawOncePerReading)
{
    monitors::MonitorsWindow *window = openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Monitors");
    EXPECT_EQ(window->span(), minutes(10));

    QList<QPointF> temperature, duty1, duty2;
    for (int i = 0; i < 5; ++i) {
        setInputs(30.0 + i, 0.5 * i, 0.25);
        tick();
        const double x = msecsOf(now);
        temperature.append({x, 30.0 + i});
        duty1.append({x, -0.5 * i});
        duty2.append({x, -0.25});
    }
    const auto compare = [](const std::vector<QList<QPointF>> &runs, const QList<QPointF> &expected) {
        ASSERT_EQ(runs.size(), 1u);
        ASSERT_EQ(runs[0].size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            EXPECT_DOUBLE_EQ(runs[0][i].x(), expected[i].x());
            EXPECT_NEAR(runs[0][i].y(), expected[i].y(), 1e-9);
        }
    };
    compare(drawn(window, Reading::DieTemperature), temperature);
    compare(drawn(window, Reading::DutyCycle1), duty1);
    compare(drawn(window, Reading::DutyCycle2), duty2);
    EXPECT_EQ(window->latestText(Reading::DieTemperature), "34.00 \u00b0C");
    EXPECT_EQ(window->latestText(Reading::DutyCycle1), "-2.000 V");
    EXPECT_EQ(window->latestText(Reading::DutyCycle2), "-0.250 V");

    QSignalSpy replaced(window->drawnSeries(Reading::DieTemperature).at(0), &QXYSeries::pointsReplaced);
    tick();
    EXPECT_EQ(replaced.count(), 1);
}

TEST_F(Monitors, PauseFreezesThePlotClearEmptiesItAndAHiddenWindowCatchesUpWhenShown)
{
    monitors::MonitorsWindow *window = openWindow();
    setInputs(30.0, 1.0, 1.0);
    tick();
    tick();
    button(window, "Pause")->click();
    EXPECT_TRUE(window->paused());
    setInputs(31.0, 1.0, 1.0);
    tick();
    EXPECT_EQ(drawn(window, Reading::DieTemperature).at(0).size(), 2);
    EXPECT_EQ(window->latestText(Reading::DieTemperature), "31.00 \u00b0C");
    button(window, "Resume")->click();
    EXPECT_FALSE(window->paused());
    EXPECT_EQ(drawn(window, Reading::DieTemperature).at(0).size(), 3);

    window->hide();
    tick();
    EXPECT_EQ(drawn(window, Reading::DieTemperature).at(0).size(), 3);
    open_monitors_window(uir::MENUBAR, MENUBAR_MONITORS_OPEN, nullptr, PANELMAIN);
    EXPECT_EQ(monitors::testing::window(), window);
    EXPECT_EQ(drawn(window, Reading::DieTemperature).at(0).size(), 4);

    button(window, "Clear")->click();
    EXPECT_TRUE(window->drawnSeries(Reading::DieTemperature).empty());
    EXPECT_TRUE(monitors::testing::history().empty());
    EXPECT_EQ(window->latestText(Reading::DieTemperature), "\u2014");
    tick();
    EXPECT_EQ(drawn(window, Reading::DieTemperature).at(0).size(), 1);
}

TEST_F(Monitors, TheSpanChoosesHowFarBackThePlotReaches)
{
    const auto &spans = monitors::MonitorsWindow::spans();
    EXPECT_EQ(spans.front(), minutes(1));
    EXPECT_EQ(spans.back(), std::chrono::hours(24));

    monitors::MonitorsWindow *window = openWindow();
    setInputs(30.0, 1.0, 1.0);
    tick();
    now += minutes(20);
    tick();
    tick();
    EXPECT_EQ(drawn(window, Reading::DieTemperature).size(), 1u);
    window->setSpan(std::chrono::hours(1));
    ASSERT_EQ(drawn(window, Reading::DieTemperature).size(), 2u);
    window->setSpan(minutes(1));
    EXPECT_EQ(drawn(window, Reading::DieTemperature).at(0).size(), 2);
}

TEST_F(Monitors, ExportWritesThePlotAsPngAndItsDataAsCsv)
{
    monitors::MonitorsWindow *window = openWindow();
    setInputs(30.0, 1.0, 0.5);
    tick();
    tick();

    const auto png = directory / "plot.png";
    answerFileDialogWith(png);
    button(window, "Export Plot...")->click();
    const QImage image(QString::fromStdString(png.string()), "PNG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), window->chartView()->width());
    EXPECT_GT(image.height(), window->chartView()->height());
    // The heading over the plot says what the picture shows...
    const monitors::PlotHeading heading = window->plotHeading();
    EXPECT_EQ(heading.title, "Monitors");
    EXPECT_EQ(heading.board,
              monitors::boardText(true, openedBoard().description, openedBoard().serialNumber));
    EXPECT_TRUE(heading.board.startsWith("VORX_4270-EV")) << heading.board.toStdString();
    EXPECT_EQ(heading.span, monitors::spanText("10 min", now - minutes(10), now));
    // ...and its legend shows each line's colour.
    const QImage headingBand =
        image.copy(0, 0, image.width(), image.height() - window->chartView()->height());
    for (const monitors::LegendEntry &entry : heading.legend) {
        bool shown = false;
        for (int y = 0; y < headingBand.height() && !shown; ++y)
            for (int x = 0; x < headingBand.width() && !shown; ++x)
                shown = headingBand.pixelColor(x, y) == entry.color;
        EXPECT_TRUE(shown) << entry.name.toStdString();
    }
    EXPECT_EQ(heading.legend.size(), 3u);

    const auto csv = directory / "plot.csv";
    answerFileDialogWith(csv);
    button(window, "Export Data...")->click();
    const std::vector<std::string> rows = lines(csv);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], monitors::plotDataHeader());
    EXPECT_EQ(rows[2], monitors::isoLocalTime(now) + ",30.00,-1.000,-0.500,");

    answerFileDialogWith(directory / "missing" / "plot.csv");
    button(window, "Export Data...")->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Monitors|Unable to write", 0), 0u) << messages[0];

    answerFileDialogWith({});
    button(window, "Export Plot...")->click();
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(Monitors, ANoteLandsInTheLogIsMarkedOnThePlotAndInTheExportedData)
{
    const auto log = directory / "notes.csv";
    answerFileDialogWith(log);
    log_readings(uir::MENUBAR, MENUBAR_MENU1_2_LOG_READINGS, nullptr, PANELMAIN);
    monitors::MonitorsWindow *window = openWindow();
    setInputs(30.0, 1.0, 0.5);
    tick();
    open_note_window(uir::MENUBAR, MENUBAR_MONITORS_NOTE, nullptr, PANELMAIN);
    monitors::NoteWindow *noteWindow = monitors::testing::noteWindow();
    ASSERT_NE(noteWindow, nullptr);
    for (const char *refused : {"", "   "}) {
        noteWindow->textField()->setText(refused);
        noteWindow->write();
        EXPECT_EQ(noteWindow->outcomeLabel()->text(), "Not written: a note needs some text");
    }
    now += std::chrono::milliseconds(500);
    const Clock::time_point noteTime = now;
    noteWindow->textField()->setText("fan off, lid \"open\"");
    noteWindow->write();
    EXPECT_TRUE(noteWindow->textField()->text().isEmpty());
    tick();

    const std::vector<std::string> rows = lines(log);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2], monitors::isoLocalTime(noteTime) + ",,,,,,,\"fan off, lid \"\"open\"\"\"");
    EXPECT_EQ(rows[1].substr(rows[1].size() - 2), ",,") << "no note in a reading's row";

    ASSERT_EQ(window->noteMarks()->count(), 1);
    EXPECT_DOUBLE_EQ(window->noteMarks()->at(0).x(), msecsOf(noteTime));

    const auto csv = directory / "plot.csv";
    answerFileDialogWith(csv);
    button(window, "Export Data...")->click();
    const std::vector<std::string> data = lines(csv);
    ASSERT_EQ(data.size(), 4u);
    EXPECT_EQ(data[2], monitors::isoLocalTime(noteTime) + ",,,,\"fan off, lid \"\"open\"\"\"");
    EXPECT_EQ(data[3], monitors::isoLocalTime(now) + ",30.00,-1.000,-0.500,");
}

// The minimum, maximum, mean and deviation shown, as the window writes them,
// computed directly over the history's samples in the span.
QString directStatisticsText(Reading reading, Clock::time_point from, Clock::time_point to)
{
    const auto statistics = ::directStatistics(monitors::testing::history(), reading, from, to);
    if (!statistics)
        return {};
    const int decimals = reading == Reading::DieTemperature ? 2 : 3;
    const auto text = [decimals](double v) { return QString::number(v, 'f', decimals); };
    return QString("min %1  max %2\nmean %3  \u03c3 %4")
        .arg(text(statistics->minimum), text(statistics->maximum), text(statistics->mean),
             text(statistics->deviation));
}

TEST_F(Monitors, StatisticsFollowTheSpanAsSamplesArriveAndLeave)
{
    monitors::MonitorsWindow *window = openWindow();
    window->setSpan(minutes(1));
    EXPECT_EQ(window->statisticsShown(Reading::DieTemperature), "\u2014");
    for (int i = 0; i < 80; ++i) {
        setInputs(30.0 + (i * 7) % 11, 0.1 * (i % 5), 0.5);
        tick();
        for (Reading reading : {Reading::DieTemperature, Reading::DutyCycle1, Reading::DutyCycle2})
            ASSERT_EQ(window->statisticsShown(reading).toStdString(),
                      directStatisticsText(reading, now - minutes(1), now).toStdString())
                << "tick " << i;
    }
    window->setSpan(minutes(5));
    EXPECT_EQ(window->statisticsShown(Reading::DieTemperature),
              directStatisticsText(Reading::DieTemperature, now - minutes(5), now));
}

TEST_F(Monitors, TheCursorShowsTheTimeAndValuesUnderThePointer)
{
    monitors::MonitorsWindow *window = openWindow();
    window->resize(960, 480);
    setInputs(30.0, 1.0, 0.5);
    tick();
    const Clock::time_point first = now;
    setInputs(40.0, 2.0, 0.25);
    tick();
    tick();
    QApplication::processEvents();
    QLineSeries *series = window->drawnSeries(Reading::DieTemperature).front();
    QChart *chart = window->chartView()->chart();
    const QPointF onPlot = chart->mapToPosition(QPointF(msecsOf(first), 30.0), series);
    window->showCursorAt(window->chartView()->mapFromScene(chart->mapToScene(onPlot)));
    const QString expected =
        "Cursor " + QDateTime::fromMSecsSinceEpoch(msecsOf(first)).toString("yyyy-MM-dd HH:mm:ss") +
        "   Die Temperature 30.00 \u00b0C   Duty Cycle 1 -1.000 V   Duty Cycle 2 -0.500 V";
    EXPECT_EQ(window->cursorText(), expected);
    window->showCursorAt(QPointF(1, 1));
    EXPECT_TRUE(window->cursorText().isEmpty()) << "outside the plot";
}

TEST_F(Monitors, TheExportedHeadingNamesTheBoardOrSaysThereIsNone)
{
    monitors::MonitorsWindow *window = openWindow();
    EXPECT_EQ(window->plotHeading().board, "no board");
    unplug();
    tick();
    EXPECT_EQ(window->plotHeading().board, "no board");
    plugIn();
    tick();
    EXPECT_NE(window->plotHeading().board, "no board");
    EXPECT_EQ(monitors::boardText(true, "VORX_4270-EV", "VX0042"), "VORX_4270-EV (VX0042)");
    EXPECT_EQ(monitors::boardText(true, "VORX_4270-EV", ""), "VORX_4270-EV");
    EXPECT_EQ(monitors::boardText(false, "VORX_4270-EV", "VX0042"), "no board");
}

TEST(PlotHeading, TheSpanGivesItsDateOnceUnlessItCrossesMidnight)
{
    const auto local = [](int day, int hour, int minute) {
        const QDateTime time(QDate(2024, 5, day), QTime(hour, minute));
        return Clock::time_point(std::chrono::milliseconds(time.toMSecsSinceEpoch()));
    };
    EXPECT_EQ(monitors::spanText("10 min", local(2, 14, 0), local(2, 14, 10)),
              "10 min, from 2024-05-02 14:00:00 to 14:10:00");
    EXPECT_EQ(monitors::spanText("1 h", local(2, 23, 30), local(3, 0, 30)),
              "1 h, from 2024-05-02 23:30:00 to 2024-05-03 00:30:00");
}

TEST_F(Monitors, ALogThatCannotBeWrittenSaysSoOnceAndTheReadBackGoesOn)
{
    answerFileDialogWith({});
    log_readings(uir::MENUBAR, MENUBAR_MENU1_2_LOG_READINGS, nullptr, PANELMAIN);
    EXPECT_FALSE(monitors::testing::readingsLog().running());

    const auto path = directory / "missing" / "readings.csv";
    answerFileDialogWith(path);
    log_readings(uir::MENUBAR, MENUBAR_MENU1_2_LOG_READINGS, nullptr, PANELMAIN);
    setInputs(32.0, 1.5, 0.25);
    tick();
    tick();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Readings Log|Unable to write the readings log " + path.string(), 0), 0u)
        << messages[0];
    EXPECT_FALSE(monitors::testing::readingsLog().running());
    EXPECT_EQ(monitors::testing::history().size(), 2u);
    std::string temperature;
    ui::getCtrlVal(PANELMAIN, PANELMAIN_TEMP, &temperature);
    EXPECT_EQ(temperature, "32.00 degC");
}

// A screenshot of the window after the die warms from 30 to 60 degC over two
// minutes, with the board unplugged for ten seconds on the way. The line
// passes through its first and last reading; the picture is kept in
// VORX_MONITORS_SCREENSHOT when that names a file.
TEST_F(Monitors, ScreenshotAfterATemperatureRamp)
{
    monitors::MonitorsWindow *window = openWindow();
    window->resize(960, 480);
    for (int second = 0; second <= 120; ++second) {
        if (second == 70)
            unplug();
        if (second == 80)
            plugIn();
        setInputs(30.0 + second * 0.25, 1.2 + 0.3 * std::sin(second / 10.0), 2.0 - second / 120.0);
        tick();
    }
    QApplication::processEvents();
    const QImage shot = window->grab().toImage();
    if (const char *keep = std::getenv("VORX_MONITORS_SCREENSHOT"))
        shot.save(keep, "PNG");
    EXPECT_EQ(drawn(window, Reading::DieTemperature).size(), 2u);

    const QImage plot = window->chartView()->grab().toImage();
    QChart *chart = window->chartView()->chart();
    QLineSeries *first = window->drawnSeries(Reading::DieTemperature).front();
    QLineSeries *last = window->drawnSeries(Reading::DieTemperature).back();
    const auto pixelAt = [&](QLineSeries *series, const QPointF &value) {
        const QPoint at =
            window->chartView()->mapFromScene(chart->mapToScene(chart->mapToPosition(value, series)));
        return plot.pixelColor(at);
    };
    const auto nearTemperatureRed = [](const QColor &c) {
        return c.red() > 150 && c.green() < 120 && c.blue() < 120;
    };
    EXPECT_TRUE(nearTemperatureRed(pixelAt(first, first->points().front())));
    EXPECT_TRUE(nearTemperatureRed(pixelAt(last, last->points().back())));
    const QPointF top = last->points().back();
    const QPointF bottom = first->points().front();
    EXPECT_LT(chart->mapToPosition(top, last).y(), chart->mapToPosition(bottom, first).y())
        << "the warmer reading stands higher";
}

class LogReadingsOption : public ProgramTest
{
};

TEST_F(LogReadingsOption, LogsFromStartUpToQuit)
{
    settledBoard().enable("VORX_4270-EV");
    settledBoard().setAdcInput(kTemperatureChannel, voltsFor(32.0));
    std::ofstream("settings.cfg").close();
    runProgram({"--log-readings", "readings.csv"}, [] {
        fireTimerSettled(RAW, RAW_CMD_ADC);
        fireTimerSettled(RAW, RAW_CMD_ADC);
    });

    const std::vector<std::string> rows = lines("readings.csv");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], monitors::logHeader());
    for (int i = 1; i <= 2; ++i) {
        const std::vector<std::string> row = fields(rows[i]);
        ASSERT_EQ(row.size(), 8u);
        EXPECT_EQ(row[1], "32.00");
        EXPECT_EQ(row[4], "VORX_4270-EV");
        EXPECT_EQ(row[5], "VB000001");
    }
}

TEST_F(LogReadingsOption, WithoutAFileTheProgramDoesNotStart)
{
    char name[] = "vorx-control";
    char option[] = "--log-readings";
    char *argv[] = {name, option, nullptr};
    ASSERT_EQ(ProgramMain(2, argv), 2);
    EXPECT_FALSE(std::filesystem::exists("settings.cfg"));
}

} // namespace
