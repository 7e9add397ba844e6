// Which listed board a copy opens, with and without a request, beside boards
// other copies drive.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "src/board_choice.h"

namespace
{

FT_DEVICE_LIST_INFO_NODE node(const char *description, const char *serial)
{
    FT_DEVICE_LIST_INFO_NODE n{};
    std::strncpy(n.Description, description, sizeof n.Description - 1);
    std::strncpy(n.SerialNumber, serial, sizeof n.SerialNumber - 1);
    return n;
}

const std::vector<FT_DEVICE_LIST_INFO_NODE> kBench = {node("VORX_4270-EV", "A1"),
                                                      node("FT232R USB UART", "X9"),
                                                      node("VORX_4271-EV", "B2"), node("vorx_4270-ev", "C3")};

TEST(BoardChoice, TheLastNamedBoardThatNoOtherCopyDrives)
{
    const struct {
        const char *request;
        std::set<std::string> drivenElsewhere;
        int chosen;
    } cases[] = {
        {"", {}, 3},     // the last board, as with no choice at all
        {"", {"C3"}, 2}, // ... passing over one another copy drives
        {"", {"A1", "B2", "C3"}, -1},
        {"A1", {}, 0},           // by serial number
        {"a1", {}, -1},          // serial numbers keep their case
        {"VORX_4271-EV", {}, 2}, // by description
        {"VORX_4270-ev", {}, 3}, // the last of that description, case ignored
        {"VORX_4270-EV", {"C3"}, 0},
        {"X9", {}, -1}, // a chip that is no board
        {"D4", {}, -1}, // not present
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(
            chooseBoard(kBench, c.request,
                        [&c](const std::string &serial) { return c.drivenElsewhere.count(serial) > 0; }),
            c.chosen);
    }
}

TEST(BoardChoice, TheChipIsAnyListedBoardsWithoutARequestAndTheChosenOnesWithOne)
{
    EXPECT_TRUE(chooses4271(kBench, 3, "")); // any VORX_4271-EV listed
    EXPECT_FALSE(chooses4271(kBench, 3, "C3"));
    EXPECT_TRUE(chooses4271(kBench, 2, "B2"));
    EXPECT_FALSE(chooses4271(kBench, -1, "D4"));
    EXPECT_FALSE(chooses4271({node("VORX_4270-EV", "A1")}, 0, ""));
}

TEST(BoardChoice, OtherBoardsCountOnlyBoards)
{
    EXPECT_EQ(otherBoardsListed(kBench, "A1"), 2);
    EXPECT_EQ(otherBoardsListed(kBench, ""), 3);
    EXPECT_EQ(otherBoardsListed({node("VORX_4270-EV", "A1")}, "A1"), 0);
}

} // namespace
