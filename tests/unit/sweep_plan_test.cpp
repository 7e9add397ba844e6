// The sweep's plan: values by step, points or list, checked against the
// control's range with each refusal named; the order of the steps; lists
// read from text and from a bounded file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "sweep/sweep_plan.h"

namespace
{

using sweep::Spacing;

const sweep::SweptControl kTap{"TAP1",  "Tap 1", "full output amplitude", sweep::ControlKind::Slider,
                               nullptr, 0};
const sweep::SweptControl kSwitch{
    "REGister:BIT0", "Pre-buffer D (bit 0)", "switch state", sweep::ControlKind::Switch, nullptr, 0};
// The upper bound is itself allowed: the cases below reach 0.375 and expect no refusal.
constexpr sweep::Range kTapRange{0.0, 0.375};

TEST(SweepValues, LinearAndListedValuesWithinTheRange)
{
    // A spec reads spacing, start, stop, step, number of points, list. Four points from 0 to 0.375
    // make three gaps of 0.125. Equal start and stop give one value, and a list keeps its own
    // order.
    const struct {
        sweep::ValuesSpec spec;
        std::vector<double> values;
    } cases[] = {
        {{Spacing::Step, 0.0, 0.3, 0.1, 0, {}}, {0.0, 0.1, 0.2, 0.3}},
        {{Spacing::Step, 0.3, 0.0, -0.1, 0, {}}, {0.3, 0.2, 0.1, 0.0}},
        {{Spacing::Step, 0.0, 0.25, 0.1, 0, {}}, {0.0, 0.1, 0.2}}, // the stop need not be on the grid
        {{Spacing::Step, 0.2, 0.2, 0.1, 0, {}}, {0.2}},
        {{Spacing::Points, 0.0, 0.375, 0.0, 4, {}}, {0.0, 0.125, 0.25, 0.375}},
        {{Spacing::List, 0.0, 0.0, 0.0, 0, {0.3, 0.0, 0.375}}, {0.3, 0.0, 0.375}},
    };
    for (const auto &c : cases) {
        const sweep::Values result = sweep::valuesOf(c.spec, kTap, kTapRange);
        // The message is evaluated only on failure, so front() is not called on an empty vector.
        EXPECT_TRUE(result.refusals.empty()) << result.refusals.front();
        // Must stop the test on a mismatch, as the loop below indexes both vectors by the expected
        // size.
        ASSERT_EQ(result.values.size(), c.values.size());
        // The comparison is exact on purpose. In doubles 3 x 0.1 gives 0.30000000000000004, so a
        // bare product would fail here.
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(result.values[i], c.values[i]); // as typed: 0 + 3 x 0.1 is 0.3
    }
}

TEST(SweepValues, EachRefusalIsNamed)
{
    // A step of 1e-6 over 0.3 would make about 300000 values, far over the limit. Positions in a
    // list count from 1, and each bad value gets its own refusal rather than only the first. For
    // the switch, 0.5 lies within 0 to 1 yet is still refused.
    const struct {
        sweep::ValuesSpec spec;
        const sweep::SweptControl *control;
        std::vector<std::string> refusals;
    } cases[] = {
        {{Spacing::Step, 0.0, 0.3, 0.0, 0, {}}, &kTap, {"the step is 0"}},
        {{Spacing::Step, 0.0, 0.3, -0.1, 0, {}}, &kTap, {"a step of -0.1 never gets from 0 to 0.3"}},
        {{Spacing::Step, 0.0, 0.3, 1e-6, 0, {}}, &kTap, {"the step makes more than 10000 values"}},
        {{Spacing::Points, 0.0, 0.3, 0.0, 1, {}},
         &kTap,
         {"a sweep of start and stop takes at least 2 points"}},
        {{Spacing::List, 0.0, 0.0, 0.0, 0, {}}, &kTap, {"the list holds no value"}},
        {{Spacing::List, 0.0, 0.0, 0.0, 0, {0.1, 0.4, -0.01}},
         &kTap,
         {"value 2 (0.4) is above Tap 1's maximum 0.375", "value 3 (-0.01) is below Tap 1's minimum 0"}},
        {{Spacing::List, 0.0, 0.0, 0.0, 0, {0.0, 0.5}},
         &kSwitch,
         {"value 2 (0.5) is no switch state (0 or 1)"}},
    };
    for (const auto &c : cases) {
        const sweep::Values result =
            sweep::valuesOf(c.spec, *c.control, c.control == &kTap ? kTapRange : sweep::Range{0.0, 1.0});
        EXPECT_EQ(result.refusals, c.refusals);
        // One bad value empties the whole result: 0.1 in the list case is within range but is not
        // returned.
        EXPECT_TRUE(result.values.empty());
    }
}

TEST(SweepSteps, DirectionAndCountOrderTheSteps)
{
    // Up and down passes turn at the top without repeating it, so three values make five steps.
    // The next pass starts afresh at the bottom, which is why 1 stands twice in the middle of the
    // last case.
    sweep::Plan plan;
    plan.values = {1.0, 2.0, 3.0};
    const struct {
        sweep::Direction direction;
        int count;
        std::vector<double> steps;
    } cases[] = {
        {sweep::Direction::Up, 1, {1, 2, 3}},
        {sweep::Direction::Down, 2, {3, 2, 1, 3, 2, 1}},
        {sweep::Direction::UpDown, 2, {1, 2, 3, 2, 1, 1, 2, 3, 2, 1}},
    };
    for (const auto &c : cases) {
        plan.direction = c.direction;
        plan.count = c.count;
        EXPECT_EQ(sweep::stepsOf(plan), c.steps);
    }
}

TEST(SweepSteps, APlanOutsideItsBoundsIsRefused)
{
    sweep::Plan plan;
    plan.control = &kTap;
    plan.values = {0.1};
    // Dwell and count are left at their defaults, which must therefore lie within the bounds.
    EXPECT_TRUE(sweep::planRefusals(plan).empty());
    // Both faults are set at once to show that both are reported, the dwell first.
    plan.dwellSeconds = -1;
    plan.count = 0;
    EXPECT_EQ(sweep::planRefusals(plan), (std::vector<std::string>{"the dwell -1 s is not within 0 to 3600 s",
                                                                   "the count 0 is not within 1 to 1000"}));
    // Dwell 0 and count 1000 sit on their bounds and are accepted. Only the product is too large:
    // 200 values 1000 times over is at least 200000 steps.
    plan.dwellSeconds = 0;
    plan.count = 1000;
    plan.values.assign(200, 0.1);
    EXPECT_EQ(sweep::planRefusals(plan),
              std::vector<std::string>{"the sweep would take more than 100000 steps"});
}

TEST(SweepLists, NumbersFromTextWithTheLineOfAWordThatIsNone)
{
    // Commas, blanks, tabs and both kinds of line end separate numbers; a leading plus and an
    // exponent are read.
    const sweep::Values read = sweep::listFromText("0.1, 0.2\n+0.3 \t-1e-1\r\n");
    EXPECT_TRUE(read.refusals.empty());
    EXPECT_EQ(read.values, (std::vector<double>{0.1, 0.2, 0.3, -0.1}));
    // A comma always separates, so "0,2V" falls into a valid 0 and the word 2V, and only the
    // latter is named. The good numbers before it are dropped too.
    const sweep::Values bad = sweep::listFromText("0.1\n0.2\n0,2V\n");
    EXPECT_EQ(bad.refusals, std::vector<std::string>{"\"2V\" on line 3 is no number"});
    EXPECT_TRUE(bad.values.empty());
}

TEST(SweepLists, AFileIsReadWithinItsBound)
{
    // The process id keeps test runs at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("vorx-sweep-list-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto small = folder / "values.txt";
    // The unnamed stream is closed at the end of the statement, so the text is on disk before the
    // file is read.
    std::ofstream(small) << "0.1\n0.2\n";
    EXPECT_EQ(sweep::listFromFile(small.string()).values, (std::vector<double>{0.1, 0.2}));

    const auto large = folder / "large.txt";
    // One byte over the limit, and all blanks, so the refusal has to come from the length and not
    // from a bad word.
    std::ofstream(large) << std::string(sweep::kLongestListFile + 1, ' ');
    EXPECT_EQ(sweep::listFromFile(large.string()).refusals,
              std::vector<std::string>{large.string() + " is longer than 64 KiB"});
    EXPECT_EQ(sweep::listFromFile(folder.string()).refusals,
              std::vector<std::string>{folder.string() + " is not a file"});
    // Only the number of refusals is checked here, not the wording.
    EXPECT_EQ(sweep::listFromFile((folder / "none").string()).refusals.size(), 1u);
    // Reached even after a failed check, since this test uses only expectations that carry on.
    std::filesystem::remove_all(folder);
}

} // namespace
