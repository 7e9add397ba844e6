// DAC loads: set-up words, channel words, clamping, and the frame's states.
#include "tests/support/settled_link.h"
#include "tests/support/virtual_board_fixture.h"

using Bytes = std::vector<uint8_t>;
using vboard::DacWord;

class DacFrameTest : public VirtualBoardTest
{
  protected:
    void connectAndSetUp()
    {
        connect();
        dac_write(0, 0, 0);
        settledBoard().clearHistory();
    }
};

TEST_F(DacFrameTest, FirstWriteSendsTheSetUpWordsThenTheChannelWord)
{
    connect();
    record();
    dac_write(1, 100, 0);
    const auto w = writes();
    ASSERT_EQ(w.size(), 5u);
    for (const Bytes &frame : w)
        EXPECT_EQ(frame.size(), 36u);
    // Both selects have been idle since the connection: no stray word.
    EXPECT_EQ(settledBoard().dacHistory(),
              (std::vector<DacWord>{{0, 0x8004}, {0, 0x900F}, {1, 0x8004}, {1, 0x900F}, {0, 0x1064}}));
    EXPECT_EQ(settledBoard().counters().malformedFrames, 0u);
    EXPECT_TRUE(settledBoard().dacSetUp(0));
    EXPECT_TRUE(settledBoard().dacSetUp(1));
    EXPECT_EQ(settledBoard().dacCode(1), 100);
    EXPECT_EQ(DacSetUpDone, 1);
}

TEST_F(DacFrameTest, ForcedWriteSetsUpBothChipsAgain)
{
    connect();
    dac_write(0, 0, 0);
    settledBoard().clearHistory();
    dac_write(15, 4095, 4095);
    EXPECT_EQ(settledBoard().dacHistory(),
              (std::vector<DacWord>{{0, 0x8004}, {0, 0x900F}, {1, 0x8004}, {1, 0x900F}, {1, 0x7FFF}}));
    EXPECT_TRUE(settledBoard().dacSetUp(0));
    EXPECT_TRUE(settledBoard().dacSetUp(1));
    EXPECT_EQ(settledBoard().dacCode(15), 4095);
}

TEST_F(DacFrameTest, ChannelWordsAfterSetUp)
{
    struct Case {
        int channel, code, force;
        std::vector<DacWord> words;
    };
    const Case cases[] = {
        {1, 100, 0, {{0, 0x1064}}},
        {9, 0x123, 0, {{1, 0x1123}}},
        {3, 5000, 0, {{0, 0x3FFF}}},
        {12, -7, 0, {{1, 0x4000}}},
    };
    connectAndSetUp();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.channel);
        settledBoard().clearHistory();
        dac_write(c.channel, c.code, c.force);
        EXPECT_EQ(settledBoard().dacHistory(), c.words);
    }
}

TEST_F(DacFrameTest, ChipOneFrameLeavesTheOtherSelectAlone)
{
    connectAndSetUp();
    PinState = 0xFF;
    record();
    bit_load_dac(1, 0x8004);
    ASSERT_EQ(writes().size(), 1u);
    const Bytes frame = writes()[0];
    ASSERT_EQ(frame.size(), 36u);
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 4), (Bytes{0xFE, 0xFC, 0xF7, 0xF5}));
    EXPECT_EQ(frame.back(), 0xFC);
    for (uint8_t state : frame)
        EXPECT_TRUE(state & PIN_DAC0_CS);
}

TEST_F(DacFrameTest, FrameGoesOutInOneWriteOrSplitsAt1024)
{
    connectAndSetUp();
    for (int i = 0; i < 1000; ++i)
        usb_output(0);
    record();
    bit_load_dac(0, 0x2ABC);
    const auto w = writes();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].size(), 1024u);
    EXPECT_EQ(w[1].size(), 12u);
    EXPECT_EQ(settledBoard().dacCode(2), 0xABC);
}

TEST_F(DacFrameTest, WithoutDeviceSetUpIsStillMarkedDone)
{
    dac_write(4, 10, 0);
    EXPECT_EQ(DacSetUpDone, 1);
    EXPECT_EQ(PinState & (PIN_DAC0_CS | PIN_SCLK | PIN_SDA), PIN_DAC0_CS);
}

TEST_F(DacFrameTest, EveryChannelTakesItsCode)
{
    connectAndSetUp();
    for (int code : {0, 1, 2047, 4094, 4095}) {
        for (int channel = 0; channel < 16; ++channel)
            dac_write(channel, (code + channel) % 4096, 0);
        for (int channel = 0; channel < 16; ++channel)
            EXPECT_EQ(settledBoard().dacCode(channel), (code + channel) % 4096) << channel;
    }
}
