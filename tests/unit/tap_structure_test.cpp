#include "src/app/tap_structure.h"

#include <gtest/gtest.h>

namespace
{

using tapstruct::CellState;

TEST(TapCellCounts, Tap2GetsWhatTheSideTapsLeave)
{
    const struct {
        double t1, t3, t4;
        int d1, d2, d3, d4;
        double bound;
        int width;
    } kCases[] = {
        {0.0, 0.0, 0.0, 0, 8, 0, 0, 1.0, 480},
        {0.3, 0.5, 0.375, 2, 1, 3, 2, 0.125, 60},
        {0.125, 0.25, 0.125, 1, 4, 2, 1, 0.5, 240},
        {0.375, 0.0, 0.0, 2, 6, 0, 0, 0.75, 360},
        {0.1249, 0.4999, 0.2499, 0, 4, 3, 1, 0.5, 240},
        {0.02142857142857143, 0.1574468085106383, 0.09, 0, 7, 1, 0, 0.875, 420},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(testing::Message() << c.t1 << " " << c.t3 << " " << c.t4);
        const tapstruct::CellCounts counts = tapstruct::cellCounts(c.t1, c.t3, c.t4);
        EXPECT_EQ(counts.d1, c.d1);
        EXPECT_EQ(counts.d2, c.d2);
        EXPECT_EQ(counts.d3, c.d3);
        EXPECT_EQ(counts.d4, c.d4);
        EXPECT_DOUBLE_EQ(tapstruct::tap2Bound(counts), c.bound);
        EXPECT_EQ(tapstruct::tap2Width(counts), c.width);
    }
}

TEST(TapCellCounts, Tap2AboveItsBoundIsLoweredByOneEighthOnce)
{
    EXPECT_DOUBLE_EQ(tapstruct::loweredTap2(0.3, 0.125), 0.175);
    EXPECT_DOUBLE_EQ(tapstruct::loweredTap2(0.9, 0.125), 0.775);
    EXPECT_DOUBLE_EQ(tapstruct::loweredTap2(0.125, 0.125), 0.125);
    EXPECT_DOUBLE_EQ(tapstruct::loweredTap2(0.1, 0.5), 0.1);
}

// Expected cells 1..7 as routing/digital pairs; '-' leaves a cell unchanged.
struct RoutingCase {
    int d1, d3, d4;
    const char *routing; // '1': routed to the main tap
    const char *digital; // '1': switched on
};

const RoutingCase kRoutingCases[] = {
    {0, 0, 0, "1111111", "0000000"}, {1, 0, 0, "0111111", "1000000"}, {2, 0, 0, "0011111", "1100000"},
    {0, 1, 0, "1101111", "0010000"}, {0, 2, 0, "1100111", "0011000"}, {0, 3, 0, "1100011", "0011100"},
    {0, 0, 1, "1111110", "0000001"}, {0, 0, 2, "1111100", "0000011"}, {2, 3, 2, "0000000", "1111111"},
    {3, 4, 3, "-------", "-------"}, {1, 9, 0, "01---11", "10---00"},
};

TEST(TapCellRouting, EachSideTapGivesItsCellsInOrder)
{
    for (const RoutingCase &c : kRoutingCases) {
        SCOPED_TRACE(testing::Message() << c.d1 << " " << c.d3 << " " << c.d4);
        const tapstruct::CellRouting routing = tapstruct::cellRouting({c.d1, 0, c.d3, c.d4});
        for (int cell = 0; cell < 7; ++cell) {
            if (c.routing[cell] == '-') {
                EXPECT_FALSE(routing[cell].has_value()) << "cell " << cell + 1;
                continue;
            }
            ASSERT_TRUE(routing[cell].has_value()) << "cell " << cell + 1;
            EXPECT_EQ(routing[cell]->routedToMainTap, c.routing[cell] == '1') << "cell " << cell + 1;
            EXPECT_EQ(routing[cell]->digitalOn, c.digital[cell] == '1') << "cell " << cell + 1;
        }
    }
}

TEST(TapIndicators, ShowFullEighthsAndSharedRemainders)
{
    const struct {
        tapstruct::TapValues taps;
        tapstruct::TapValues shown;
    } kCases[] = {
        // Tap 2 at exactly 4/8 counts 3 eighths and no remainder.
        {{0.0, 0.5, 0.0, 0.0}, {0.0, 0.375, 0.0, 0.125}},
        {{0.3, 0.5, 0.2, 0.1}, {0.3, 0.375, 0.125 + 0.075 * 0.6, 0.125 * 0.6 * 1.0 * 0.4}},
        {{0.0625, 0.1875, 0.0, 0.0}, {0.0625, 0.125 + 0.0625 * 0.5, 0.0, 0.125 * 0.5 * 0.5}},
        {{0.375, 1.0, 0.5, 0.375}, {0.375, 0.875 + 0.125 * 0.0, 0.375, 0.25}},
    };
    for (const auto &c : kCases) {
        const tapstruct::TapIndicators indicators = tapstruct::tapIndicators(c.taps);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(indicators.values[k], c.shown[k], 1e-12)
                << "tap " << k + 1 << " of " << c.taps[0] << " " << c.taps[1] << " " << c.taps[2] << " "
                << c.taps[3];
    }
}

TEST(TapIndicators, PreBufferFollowsTheUseOfEachAnalogueEighth)
{
    const struct {
        tapstruct::TapValues taps;
        std::array<bool, 4> on;
    } kCases[] = {
        {{0.07, 0.0, 0.0, 0.0}, {true, false, false, false}},
        {{0.06, 0.0, 0.0, 0.0}, {false, false, false, false}},
        {{0.0625, 0.0625, 0.0625, 0.0625}, {false, false, false, false}},
        {{0.2, 0.95, 0.44, 0.32}, {true, true, true, true}},
        {{0.375, 1.0, 0.5, 0.375}, {true, true, true, true}},
    };
    for (const auto &c : kCases) {
        const tapstruct::TapIndicators indicators = tapstruct::tapIndicators(c.taps);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(indicators.preBufferOn[k], c.on[k]) << "tap " << k + 1 << " at " << c.taps[k];
    }
}

TEST(TapMainCells, Tap2TakesItsEighthsFromRoutedCellsLowestFirst)
{
    using Flags = tapstruct::CellFlags;
    const struct {
        Flags routed;
        Flags digital;
        double t2;
        Flags expected;
    } kCases[] = {
        {{1, 1, 1, 1, 1, 1, 1}, {}, 0.5, {1, 1, 1, 1, 0, 0, 0}},
        {{0, 0, 1, 0, 1, 1, 0}, {1, 1, 0, 0, 0, 0, 1}, 0.375, {1, 1, 1, 0, 1, 1, 1}},
        {{0, 0, 1, 0, 1, 1, 0}, {}, 0.99, {0, 0, 1, 0, 1, 1, 0}},
        {{1, 1, 1, 1, 1, 1, 1}, {0, 1, 0, 0, 0, 0, 0}, 0.1, {0, 1, 0, 0, 0, 0, 0}},
    };
    for (const auto &c : kCases)
        EXPECT_EQ(tapstruct::mainTapCells(c.routed, c.digital, c.t2), c.expected) << c.t2;
}

TEST(TapEighths, LowEightBitsOfTheTruncatedCount)
{
    EXPECT_EQ(tapstruct::eighths(0.0), 0);
    EXPECT_EQ(tapstruct::eighths(0.1249), 0);
    EXPECT_EQ(tapstruct::eighths(0.125), 1);
    EXPECT_EQ(tapstruct::eighths(1.0), 8);
    EXPECT_EQ(tapstruct::eighths(-0.125), 255);
    EXPECT_EQ(tapstruct::eighths(32.0), 0);
}

} // namespace
