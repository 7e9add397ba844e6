// The sweep on the panels and the virtual board: each step taken as a
// person's move and read back only once the board holds it, with the die
// temperature following the swept value; an unplug, a person's move, a
// limit and the dwell; the window's refusals, table and plot; the files; the
// remote commands. The link is driven by settling it; the ADC's waits are
// skipped.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>

#include "board_window/die_temperature.h"
#include "monitors/limits_in_force.h"
#include "monitors/monitors.h"
#include "monitors/monitors_testing.h"
#include "monitors/operator_notes.h"
#include "remote/command_processor.h"
#include "remote/parameter_values.h"
#include "src/app/callback_table.h"
#include "src/app/dac_calc.h"
#include "src/app/readback.h"
#include "src/app/settings_file.h"
#include "src/app/watchdog.h"
#include "sweep/sweep.h"
#include "sweep/sweep_files.h"
#include "sweep/sweep_plot.h"
#include "sweep/sweep_testing.h"
#include "tests/gui/board_control_fixture.h"
#include "tests/support/fake_bus_clock.h"

namespace
{

using sweep::EndReason;
using sweep::State;

// Runs sweeps against a virtual board whose temperature input is recomputed from Tap 1's DAC code
// at each simulated ADC wait, so the temperature in a row tells which code the board held when it
// was sampled. A test starts a sweep through the run object, the window or a remote command, lets
// the queued link work finish with usblink::settle(), then compares rows, end reason, panel value
// and DAC code. The sweep's time is the fixture's own, so a dwell passes only when a test moves
// it. Between a start and the next settle the sweep still counts as running, which several tests
// rely on.
constexpr int kTap1Channel = 9; // on a VORX_4270 board

// The die temperature the board presents for a Tap 1 code: it follows the
// swept value, so a reading taken before the board held a step shows the
// step before.
double temperatureForCode(int code)
{
    // Two hundred codes make one degree: code 1000 gives 35.0 and code 1004 gives 35.02. The 0.02
    // tolerance of the checks is therefore worth about four codes. The divisor is a double so that
    // the fraction is kept.
    return 30.0 + code / 200.0;
}

// Gives the code the program's own calculation loads for a value, under the ChipVariant in force
// at the time of the call, so the tests need no table of codes.
int tap1CodeFor(double value)
{
    return daccalc::dacLoad(*daccalc::findSlider(PANELMAIN_NUM_TUNE1), value, ChipVariant).code;
}

// Reads the whole file as it stands, line ends included; a file that cannot be opened gives an
// empty string.
std::string fileText(const std::filesystem::path &path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class Sweep : public BoardControlTest
{
  protected:
    // Some tests call TearDown() and SetUp() again in mid-test to get a fresh board. The members
    // below are not reset by that: now, waits and messages carry on from the first half.
    void SetUp() override
    {
        BoardControlTest::SetUp();
        registerProgramCallbacks();
        BoardConnected = 1;
        showBoardInitialised();
        // The ADC's waits, on the link thread: the board's temperature input
        // follows Tap 1's code before the conversion of channel 3 samples it,
        // and the plug is pulled at the wait chosen.
        ui::testing::setDelayHandler([this](double seconds) {
            clock.advance(seconds);
            vboard::VirtualBoard &board = vboard::board();
            // The input is set again at each wait, from the code the board holds at that moment. A
            // conversion that ran before a step's transfer would thus give the temperature of the
            // previous code.
            board.setAdcInput(
                board_window::kTemperatureChannel,
                board_window::adcVoltsForTemperature(temperatureForCode(board.dacCode(kTap1Channel))));
            // The count is raised before it is compared, so the first wait is number 1. The
            // default of -1 can't be reached, which leaves the board plugged in unless a test
            // chooses a wait.
            if (++waits == unplugAtWait)
                board.unplug();
        });
        ui::testing::setMessageHandler([this](const std::string &title, const std::string &text) {
            messages.push_back(title + "|" + text);
        });
        startSweep();
        // The clock is set after startSweep(), and it reads now afresh at each call, so a later
        // change to now is seen at once.
        run().setClock([this] { return now; });
    }

    static sweep::SweepRun &run() { return sweep::theSweep(); }
    static uint64_t conversions() { return settledBoard().counters().adcConversions; }

    // Only the control and the values are filled in. The rest stays at the plan's defaults, which
    // the tests show to be one pass in the order given, no dwell, and the control put back at the
    // end.
    static sweep::Plan tap1Plan(std::vector<double> values)
    {
        sweep::Plan plan;
        plan.control = sweep::findSweptControl("TAP1");
        plan.values = std::move(values);
        return plan;
    }

    // Fits sweeps without a dwell, since it expects exactly one read-back in each row. The size is
    // asserted first because the loop indexes the rows; that assertion leaves this helper only,
    // and the calling test goes on.
    void expectRowsFollowTheSteps(const std::vector<double> &values)
    {
        ASSERT_EQ(run().rows().size(), values.size());
        for (size_t i = 0; i < values.size(); ++i) {
            const sweep::Row &row = run().rows()[i];
            EXPECT_EQ(row.step, static_cast<int>(i + 1));
            EXPECT_NEAR(row.value, values[i], 1e-12);
            EXPECT_NEAR(row.reading.dieTemperature, temperatureForCode(tap1CodeFor(values[i])), 0.02)
                << "step " << row.step;
            EXPECT_EQ(row.reading.readbacks, 1);
        }
    }

    FakeBusClock clock;
    std::atomic<int> waits{0}; // two for each conversion
    // Atomic, as is waits, because the delay handler uses them on the link thread while the test
    // runs on its own.
    std::atomic<int> unplugAtWait{-1};
    // Starts at the clock's epoch and moves only when a test adds to it.
    sweep::SweepRun::Clock::time_point now{};
    std::vector<std::string> messages;
};

TEST_F(Sweep, EachStepIsReadOnlyOnceTheBoardHoldsItAndTheControlGoesBackAfter)
{
    const double before = value(PANELMAIN, PANELMAIN_NUM_TUNE1);
    const std::vector<double> values = {0.0, 0.1, 0.2, 0.3};
    // start() returns the reasons for a refusal, so an empty list means that the sweep is under
    // way.
    ASSERT_TRUE(run().start(tap1Plan(values)).empty());
    EXPECT_EQ(run().state(), State::Running);

    usblink::settle();

    EXPECT_EQ(run().state(), State::Ended);
    EXPECT_EQ(run().endReason(), EndReason::Done);
    expectRowsFollowTheSteps(values);
    // One read-back takes three conversions, for the die temperature and the two duty cycles, so
    // four steps make 12. A larger count would mean that some step was read more than once.
    EXPECT_EQ(conversions(), 3u * 4u);
    EXPECT_DOUBLE_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE1), before);
    // The panel and the board are checked separately: the old value has to reach the board too,
    // not just the control.
    EXPECT_EQ(settledBoard().dacCode(kTap1Channel), tap1CodeFor(before));
}

// Compares the complete DAC and register traffic of a one-step sweep with that of the same moves
// made by hand. The sweep puts the control back at its end, so the manual half needs two moves, to
// 0.3 and back to the initial value.
TEST_F(Sweep, EveryStepTakesTheOperatorsPathAsAPersonsMoveDoes)
{
    ASSERT_TRUE(run().start(tap1Plan({0.3})).empty());
    usblink::settle();
    // Held by value, since the board is set up anew before the second half is compared with it.
    const auto bySweep = settledBoard().dacHistory();
    const auto registerBySweep = settledBoard().registerHistory();

    TearDown();
    SetUp();
    const double initial = value(PANELMAIN, PANELMAIN_NUM_TUNE1);
    applySlider(PANELMAIN_NUM_TUNE1, 0.3);
    applySlider(PANELMAIN_NUM_TUNE1, initial);
    EXPECT_EQ(settledBoard().dacHistory(), bySweep);
    EXPECT_EQ(settledBoard().registerHistory(), registerBySweep);
}

TEST_F(Sweep, StayKeepsTheLastValueAndDirectionAndCountOrderTheSteps)
{
    sweep::Plan plan = tap1Plan({0.1, 0.2, 0.3});
    plan.direction = sweep::Direction::UpDown;
    plan.count = 2;
    plan.after = sweep::After::Stay;
    ASSERT_TRUE(run().start(plan).empty());
    usblink::settle();
    // Up and down over three values gives five steps, with the turning point 0.3 taken once. The
    // second pass starts over at 0.1, so that value stands twice in a row where the passes meet,
    // and two passes make ten rows.
    expectRowsFollowTheSteps({0.1, 0.2, 0.3, 0.2, 0.1, 0.1, 0.2, 0.3, 0.2, 0.1});
    // With Stay the control keeps the last step's 0.1 instead of returning to the value it had
    // before the start.
    EXPECT_DOUBLE_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE1), 0.1);
}

TEST_F(Sweep, AnUnplugEndsTheSweepWithWhatItMeasuredAndNoReadingFromTheDeadLink)
{
    // Two waits for each of three conversions make 6 waits a step, so two steps use up 12. Wait 13
    // is the first one of the third step's read-back.
    unplugAtWait = 2 * 3 * 2 + 1; // during the third step's read-back
    ASSERT_TRUE(run().start(tap1Plan({0.0, 0.1, 0.2, 0.3})).empty());
    usblink::settle();

    EXPECT_EQ(run().endReason(), EndReason::Unplug);
    // The third step had reached the board but its reading was cut off, so it must leave no row;
    // the two finished rows stay.
    expectRowsFollowTheSteps({0.0, 0.1});
    EXPECT_NE(run().message().find("the board was unplugged, 2 of 4 steps measured"), std::string::npos);
}

TEST_F(Sweep, AMoveOfTheSweptControlByAnotherPausesTheSweepUntilResumed)
{
    ASSERT_TRUE(run().start(tap1Plan({0.0, 0.1, 0.2})).empty());
    // Made before the link is settled, so the sweep's first step has no reading yet when the
    // control changes under it. That is why no step counts as done below.
    applySlider(PANELMAIN_NUM_TUNE1, 0.25); // the person, before the board holds step 1
    usblink::settle();

    EXPECT_EQ(run().state(), State::Paused);
    EXPECT_EQ(run().stepsDone(), 0);
    EXPECT_NE(run().message().find("Tap 1 was moved to 0.25"), std::string::npos) << run().message();
    // Settling a second time must add no conversions: a paused sweep asks for no read-backs of its
    // own.
    const uint64_t conversionsWhilePaused = conversions();
    usblink::settle();
    EXPECT_EQ(conversions(), conversionsWhilePaused);

    // Resuming takes the interrupted step again from its own value, so the rows hold 0.0 and not
    // the 0.25 the person had set.
    run().resume();
    usblink::settle();
    EXPECT_EQ(run().endReason(), EndReason::Done);
    expectRowsFollowTheSteps({0.0, 0.1, 0.2});
}

TEST_F(Sweep, StopAndALimitKeepTheRowsAndALimitCanPutBackTheLastStepWithin)
{
    // All three cases end the sweep while step 2 (0.2) is held and only step 1 (0.1) is done. A
    // plain stop goes back to the value before the start, a limit with Stop stays at 0.2, and a
    // limit with PutBackLastWithinLimits returns to 0.1.
    const struct {
        std::function<void()> end;
        EndReason reason;
        std::optional<double> endsAt; // none: back to the value before
    } cases[] = {
        {[] { run().stop(); }, EndReason::Stop, std::nullopt},
        {[] { run().stopAtLimit(sweep::LimitAction::Stop); }, EndReason::Limit, 0.2},
        {[] { run().stopAtLimit(sweep::LimitAction::PutBackLastWithinLimits); }, EndReason::Limit, 0.1},
    };
    for (const auto &c : cases) {
        // The framework has already run SetUp() once, so each case first takes that state down;
        // the last case is left for the framework's own TearDown().
        TearDown();
        SetUp();
        const double endsAt = c.endsAt.value_or(value(PANELMAIN, PANELMAIN_NUM_TUNE1));
        sweep::Plan plan = tap1Plan({0.1, 0.2, 0.3});
        plan.dwellSeconds = 5.0; // each step waits for the clock
        ASSERT_TRUE(run().start(plan).empty());
        usblink::settle();
        // The clock is moved before the read-back starts, so that the reading it brings finds the
        // five seconds of step 1 over.
        now += std::chrono::seconds(5);
        startReadback();
        usblink::settle(); // step 1 done, step 2 held and read once
        // Asserted, because the expected end values hold only if exactly one step is done at this
        // point.
        ASSERT_EQ(run().stepsDone(), 1);
        c.end();
        usblink::settle();
        EXPECT_EQ(run().endReason(), c.reason);
        EXPECT_EQ(run().stepsDone(), 1);
        EXPECT_DOUBLE_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE1), endsAt);
        EXPECT_EQ(settledBoard().dacCode(kTap1Channel), tap1CodeFor(endsAt));
    }
}

TEST_F(Sweep, AStepHoldsForTheDwellAndTakesEveryReadBackThatStartedMeanwhile)
{
    sweep::Plan plan = tap1Plan({0.1, 0.2});
    plan.dwellSeconds = 2.0;
    ASSERT_TRUE(run().start(plan).empty());
    usblink::settle();
    for (int tick = 0; tick < 2; ++tick) {
        // Checked at 0 and at 1 second, both short of the two-second dwell, so the step must still
        // be open.
        EXPECT_EQ(run().stepsDone(), 0);
        now += std::chrono::seconds(1);
        startReadback(); // the read-back's own tick
        usblink::settle();
    }
    ASSERT_EQ(run().stepsDone(), 1);
    // One read-back is started by the sweep when the board holds the step, and two by the ticks of
    // the loop.
    EXPECT_EQ(run().rows()[0].reading.readbacks, 3);
    // The clock stood at 2 seconds when the step finished, so a row's time is not that of the end
    // of its dwell.
    EXPECT_DOUBLE_EQ(run().rows()[0].seconds, 0.0);
}

TEST_F(Sweep, AReadBackStartedBeforeTheStepIsNoReadingOfItOneStartedAfterIs)
{
    startReadback(); // its conversions run before the step's transfers
    ASSERT_TRUE(run().start(tap1Plan({0.3})).empty());
    usblink::settle();
    ASSERT_EQ(run().stepsDone(), 1);
    // The early read-back and the sweep's own each take three conversions. The row still counts a
    // single read-back, because the early one is left out of it.
    EXPECT_EQ(conversions(), 3u * 2u);
    expectRowsFollowTheSteps({0.3});

    TearDown();
    SetUp();
    ASSERT_TRUE(run().start(tap1Plan({0.3})).empty());
    startReadback(); // the timer's, while the step is under way: queued after it
    usblink::settle();
    // Here the timer's read-back is queued behind the step's transfers, so it serves as the step's
    // reading and the sweep adds none: three conversions in all.
    EXPECT_EQ(conversions(), 3u);
    expectRowsFollowTheSteps({0.3});
}

TEST_F(Sweep, NothingStartsWithoutABoardOrWhileASweepRuns)
{
    ASSERT_TRUE(run().start(tap1Plan({0.1, 0.2})).empty());
    EXPECT_EQ(run().start(tap1Plan({0.1})), std::vector<std::string>{"a sweep is running"});
    run().stop();
    usblink::settle();
    // Clearing this indicator on the main panel is enough for the sweep to take the board as
    // absent. The running sweep was stopped and settled first, as otherwise the refusal would be
    // the one above.
    ui::setCtrlVal(PANELMAIN, PANELMAIN_USB_ALIVE, 0);
    EXPECT_EQ(run().start(tap1Plan({0.1})), std::vector<std::string>{"no board is connected"});
}

TEST_F(Sweep, TheFilesNameTheControlItsUnitAndTheBoardBesideTheSettingsOfTheStart)
{
    // Taken before the start, to be compared with the settings file written after the sweep.
    const std::string settingsBefore = settingsFileText();
    ASSERT_TRUE(run().start(tap1Plan({0.1, 0.2})).empty());
    usblink::settle();
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("vorx-sweep-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const sweep::SweepFileNames names = sweep::sweepFileNames((folder / "tap1.csv").string());

    EXPECT_EQ(sweep::writeSweepFiles(names, run()), "");

    EXPECT_EQ(names.settings, (folder / "tap1-settings.cfg").string());
    EXPECT_EQ(fileText(names.settings), settingsBefore);
    std::istringstream csv(fileText(names.csv));
    std::vector<std::string> lines;
    for (std::string line; std::getline(csv, line);)
        lines.push_back(line);
    // Six lines of heading, the last of which names the columns, and one line for each of the two
    // steps. lines[7] below is therefore the second step.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "# sweep of Tap 1 (TAP1), unit: full output amplitude");
    EXPECT_EQ(lines[1],
              "# board: " + openedBoard().description + ", serial number: " + openedBoard().serialNumber);
    EXPECT_FALSE(openedBoard().serialNumber.empty());
    EXPECT_EQ(lines[3], "# ended: done, 2 of 2 steps measured");
    EXPECT_EQ(lines[4], "# settings at the start: tap1-settings.cfg");
    EXPECT_EQ(lines[5], "step,Tap 1 (full output amplitude),time (s),Die Temperature (degC),Duty Cycle 1,"
                        "Duty Cycle 2,read-backs");
    std::vector<std::string> fields;
    std::stringstream row(lines[7]);
    for (std::string field; std::getline(row, field, ',');)
        fields.push_back(field);
    ASSERT_EQ(fields.size(), 7u);
    EXPECT_EQ(fields[0], "2");
    EXPECT_EQ(fields[1], "0.2");
    // The fixture's clock is never moved in this test, so even the second step has the time zero.
    EXPECT_EQ(fields[2], "0.000");
    EXPECT_NEAR(std::stod(fields[3]), temperatureForCode(tap1CodeFor(0.2)), 0.02);
    EXPECT_EQ(fields[6], "1");
    std::filesystem::remove_all(folder);
}

class SweepWindowTest : public Sweep
{
  protected:
    void SetUp() override
    {
        Sweep::SetUp();
        // Calls the menu item's callback directly, so the window opens the way the menu opens it.
        // A failed assertion here keeps the test body from running with a null window.
        open_sweep_window(uir::MENUBAR, MENUBAR_MONITORS_SWEEP, nullptr, PANELMAIN);
        window = sweep::testing::window();
        ASSERT_NE(window, nullptr);
    }

    sweep::SweepWindow *window = nullptr;
};

TEST_F(SweepWindowTest, ValuesOutsideTheRangeAreRefusedEachNamedAndNothingMoves)
{
    window->chooseControl("TAP1");
    window->spacingChoice()->setCurrentIndex(static_cast<int>(sweep::Spacing::List));
    window->listField()->setText("0.1, 0.5, -0.1");
    // Drops the transfers of the set-up, so that whatever is found in the history afterwards was
    // caused by the click.
    settledBoard().clearHistory();
    window->startButton()->click();
    // Settled before the checks, because a transfer still waiting in the queue would not show in
    // the history yet.
    usblink::settle();

    EXPECT_EQ(run().state(), State::Idle);
    EXPECT_EQ(window->messageLabel()->text().toStdString(),
              "value 2 (0.5) is above Tap 1's maximum 0.375\nvalue 3 (-0.1) is below Tap 1's minimum 0");
    EXPECT_TRUE(settledBoard().dacHistory().empty());

    window->listField()->setText("0.1, x2");
    window->startButton()->click();
    EXPECT_EQ(window->messageLabel()->text().toStdString(), "\"x2\" on line 1 is no number");
}

TEST_F(SweepWindowTest, TheWindowShowsProgressTheTableAndTheXYPlotOfASweep)
{
    window->chooseControl("TAP1");
    EXPECT_DOUBLE_EQ(window->startField()->value(), 0.0);
    EXPECT_DOUBLE_EQ(window->stopField()->value(), 0.375);
    // From 0 to 0.375 in steps of 0.125 gives 0, 0.125, 0.25 and 0.375: the four steps expected of
    // the progress bar, the table and the plot.
    window->stepField()->setValue(0.125);
    window->startButton()->click();
    // Looked at before the link is settled, while the sweep is still running; once it has ended,
    // Start is enabled again.
    EXPECT_FALSE(window->startButton()->isEnabled());
    EXPECT_TRUE(window->stopButton()->isEnabled());
    EXPECT_EQ(window->progress()->maximum(), 4);

    usblink::settle();

    EXPECT_EQ(window->progress()->value(), 4);
    EXPECT_TRUE(window->startButton()->isEnabled());
    EXPECT_TRUE(window->saveButton()->isEnabled());
    ASSERT_EQ(window->table()->rowCount(), 4);
    EXPECT_EQ(window->table()->item(3, 1)->text(), "0.375");
    const QLineSeries *temperature = window->plot()->series().at(0);
    ASSERT_EQ(temperature->count(), 4);
    EXPECT_DOUBLE_EQ(temperature->at(2).x(), 0.25);
    EXPECT_NEAR(temperature->at(2).y(), temperatureForCode(tap1CodeFor(0.25)), 0.02);
    EXPECT_NE(window->messageLabel()->text().indexOf("done, 4 of 4 steps measured"), -1);
}

TEST_F(SweepWindowTest, ARegisterSwitchIsSweptAsTwoPoints)
{
    window->chooseControl("REGister:BIT0");
    window->spacingChoice()->setCurrentIndex(static_cast<int>(sweep::Spacing::Step));
    // Choosing a switch sets the step to 1, so stepping over its range gives just the values 0 and
    // 1.
    EXPECT_DOUBLE_EQ(window->stepField()->value(), 1.0);
    window->startButton()->click();
    usblink::settle();
    ASSERT_EQ(run().rows().size(), 2u);
    EXPECT_EQ(run().rows()[0].value, 0.0);
    EXPECT_EQ(run().rows()[1].value, 1.0);
}

class SweepCommands : public Sweep
{
  protected:
    std::string answer(const std::string &line)
    {
        const remote::LineResult result = processor.execute(line);
        EXPECT_FALSE(result.error) << line << ": " << remote::formatError(*result.error);
        return result.answer.value_or("<none>");
    }

    remote::CommandProcessor processor;
};

TEST_F(SweepCommands, AScriptSetsUpStartsAndFetchesASweep)
{
    answer("SWEep:CONTrol TAP1;STARt 0;STOP 0.2;STEP 0.1;DWELl 0;COUNt 1;DIRection UPDown;RETurn OFF");
    EXPECT_EQ(answer("SWE:CONT?;STAR?;STOP?;STEP?;DIR?;RET?"), "\"TAP1\";0;0.2;0.1;UPD;0");
    answer("INITiate");
    EXPECT_EQ(answer("SWEep:STATe?"), "RUNNING");
    usblink::settle();
    EXPECT_EQ(answer("SWEep:STATe?"), "DONE");
    std::vector<double> numbers;
    std::stringstream fetched(answer("FETCh?"));
    for (std::string field; std::getline(fetched, field, ',');)
        numbers.push_back(std::stod(field));
    // Up and down over 0, 0.1 and 0.2 gives five steps, each fetched as six numbers. Index 6 * 2
    // is the start of the third step, the peak at 0.2; its step number comes first, the value
    // second and the die temperature fourth.
    ASSERT_EQ(numbers.size(), 5u * 6u);
    EXPECT_EQ(numbers[6 * 2 + 0], 3);
    EXPECT_NEAR(numbers[6 * 2 + 1], 0.2, 1e-12);
    EXPECT_NEAR(numbers[6 * 2 + 3], temperatureForCode(tap1CodeFor(0.2)), 0.02);
    EXPECT_NEAR(value(PANELMAIN, PANELMAIN_NUM_TUNE1), 0.0, 1e-12); // stays at the last, 0

    // Giving a list replaces the start, stop and step set before, while the direction is kept: -1,
    // -0.5 and back to -1 are three rows.
    answer("SWE:CONT \"DATA:VTH\";:LIST:VALues -1,-0.5");
    answer("INIT");
    usblink::settle();
    ASSERT_EQ(run().rows().size(), 3u); // still up then down
    EXPECT_EQ(run().rows()[2].value, -1.0);
    EXPECT_EQ(run().identity().controlName, "DATA:VTH");
}

TEST_F(SweepCommands, ALimitSetByAScriptStopsTheSweepAndPutsBackTheLastStepWithin)
{
    // The monitors hear each reading before the sweep does, as in the program.
    monitors::testing::reset();
    sweep::testing::reset();
    startMonitors("");
    startSweep();
    run().setClock([this] { return now; });
    // Halfway between the temperatures of 0.1 and 0.2, so step 1 is within the limit and step 2 is
    // the first to break it. With a count of 1 that single reading is enough.
    const double between =
        (temperatureForCode(tap1CodeFor(0.1)) + temperatureForCode(tap1CodeFor(0.2))) / 2.0;
    answer("CALC:LIM:TEMP:UPP " + remote::formatNumber(between) + ";STAT ON;COUN 1;:CALC:LIM:ACT REST");
    EXPECT_EQ(answer("CALC:LIM:TEMP:STAT?;UPP?;LOW?;:CALC:LIM:ACT?;FAIL?"),
              "1;" + remote::formatNumber(between) + ";9.91E+37;REST;0");

    // RETurn is OFF so that the 0.1 found at the end can only come from the limit's own action.
    answer("SWEep:CONTrol TAP1;:LIST:VALues 0.1,0.2,0.3;:SWE:RETurn OFF;:INIT");
    usblink::settle();

    EXPECT_EQ(run().endReason(), EndReason::Limit);
    EXPECT_EQ(run().stepsDone(), 1);
    EXPECT_DOUBLE_EQ(value(PANELMAIN, PANELMAIN_NUM_TUNE1), 0.1);
    EXPECT_EQ(settledBoard().dacCode(kTap1Channel), tap1CodeFor(0.1));
    EXPECT_EQ(answer("CALC:LIM:FAIL?;TEMP:FAIL?;:CALC:LIM:DCYC1:FAIL?"), "1;1;0");

    answer("SYSTem:NOTE \"limit at step 2\"");
    ASSERT_EQ(monitors::notes().all().size(), 1u);
    EXPECT_EQ(monitors::notes().all().back().text, "limit at step 2");
    // The limits in force are shared by the whole process, so they are cleared here lest they stop
    // a sweep in a later test.
    monitors::setLimitsInForce(monitors::LimitSettings{});
}

TEST_F(SweepCommands, LimitAndNoteCommandsRefuseWhatMakesNoLimitOrNote)
{
    // Turning a limit on with no bounds set, or setting a lower bound above the upper one, is a
    // conflict of settings (-221). A count of 0 and an empty note are out of range (-222), and an
    // unknown action is an illegal value (-224).
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"CALC:LIM:DCYC2:STAT ON", -221}, {"CALC:LIM:DCYC2:UPP 1;LOW 2", -221},
        {"CALC:LIM:TEMP:COUN 0", -222},   {"CALC:LIM:ACT SOMETIMES", -224},
        {"CALC:LIM:ACT 1", -224},         {"SYST:NOTE \"\"", -222},
    };
    for (const auto &c : cases) {
        const remote::LineResult result = processor.execute(c.line);
        ASSERT_TRUE(result.error) << c.line;
        EXPECT_EQ(result.error->code, c.code) << c.line;
    }
    EXPECT_FALSE(monitors::limitsInForce().of(monitors::Reading::DutyCycle2).enabled);
    EXPECT_TRUE(monitors::notes().all().empty());
    monitors::setLimitsInForce(monitors::LimitSettings{});
}

TEST_F(SweepCommands, ARefusedSweepSaysWhyAndStartsNothing)
{
    // The cases run in turn on one processor, without a fresh set-up between them. The first names
    // Tap 1 in its answer although no control was chosen, so Tap 1 is the default.
    const struct {
        const char *line;
        int code;
        const char *detail;
    } cases[] = {
        {"LIST:VAL 0.1,0.9;:INIT", -222, "value 2 (0.9) is above Tap 1's maximum 0.375"},
        {"SWE:STAR 0;STOP 0.3;STEP -0.1;:INIT", -222, "a step of -0.1 never gets from 0 to 0.3"},
        {"SWE:CONT TAP9", -224, "no control to sweep is named TAP9"},
        {"SWE:DIR SIDEWAYS", -224, ""},
        {"SWE:COUN 0", -222, ""},
        {"SWE:POIN 1", -222, ""},
    };
    for (const auto &c : cases) {
        const remote::LineResult result = processor.execute(c.line);
        ASSERT_TRUE(result.error) << c.line;
        EXPECT_EQ(result.error->code, c.code) << c.line;
        EXPECT_NE(result.error->text.find(c.detail), std::string::npos) << result.error->text;
        EXPECT_EQ(run().state(), State::Idle) << c.line;
    }
    answer("LIST:VAL 0.1,0.2;:INIT");
    // The link has not been settled since the last INIT, so that sweep is still running and a
    // second one conflicts with it.
    const remote::LineResult again = processor.execute("INIT");
    ASSERT_TRUE(again.error);
    EXPECT_EQ(again.error->code, -221);
    answer("ABORt");
    EXPECT_EQ(answer("SWE:STAT?"), "STOPPED");
    // Starts a sweep again, so that *RST has a running one to stop.
    answer("INIT");
    answer("*RST");
    EXPECT_EQ(answer("SWE:STAT?"), "STOPPED");
}

} // namespace
