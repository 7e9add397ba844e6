// Control-register loads and the single-line primitives, byte for byte.
#include "tests/support/settled_link.h"
#include "tests/support/virtual_board_fixture.h"

using Bytes = std::vector<uint8_t>;

namespace
{

// The expected writes of one register load: every state its own write.
std::vector<Bytes> registerLoad(std::initializer_list<uint8_t> head, uint8_t oneBitLow, uint8_t oneBitHigh,
                                uint8_t zeroBitLow, uint8_t zeroBitHigh, unsigned word,
                                std::initializer_list<uint8_t> tail)
{
    std::vector<Bytes> expected;
    for (uint8_t b : head)
        expected.push_back({b});
    for (int bit = 0; bit < 32; ++bit) {
        const bool one = (word >> bit) & 1;
        expected.push_back({one ? oneBitLow : zeroBitLow});
        expected.push_back({one ? oneBitHigh : zeroBitHigh});
    }
    for (uint8_t b : tail)
        expected.push_back({b});
    return expected;
}

} // namespace

class RegisterFrameTest : public VirtualBoardTest
{
};

TEST_F(RegisterFrameTest, LoadsFromKnownImages)
{
    struct Case {
        const char *name;
        int startImage;
        unsigned word;
        std::vector<Bytes> expected;
        int endImage;
    };
    const Case cases[] = {
        {"0x80000001 from 0", 0, 0x80000001u,
         registerLoad({0x22, 0x02}, 0x00, 0x02, 0x01, 0x03, 0x80000001u, {0x00, 0x20, 0x22}), 0x22},
        {"0 from 0", 0, 0u, registerLoad({0x22, 0x02}, 0x00, 0x02, 0x01, 0x03, 0u, {0x01, 0x21, 0x23}), 0x23},
        {"0 from 0xFF keeps the other lines", 0xFF, 0u,
         registerLoad({0xFF, 0xDF}, 0xDC, 0xDE, 0xDD, 0xDF, 0u, {0xDD, 0xFD, 0xFF}), 0xFF},
    };
    connect();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PinState = c.startImage;
        record();
        bit_load_ampreg(c.word);
        EXPECT_EQ(writes(), c.expected);
        EXPECT_EQ(PinState, c.endImage);
    }
}

TEST_F(RegisterFrameTest, QueuedStatesGoOutWithTheFirstWrite)
{
    connect();
    for (int i = 0; i < 5; ++i)
        usb_output(0);
    record();
    bit_load_ampreg(0x1234u);
    const auto w = writes();
    ASSERT_EQ(w.size(), 69u);
    EXPECT_EQ(w[0].size(), 6u);
    for (size_t i = 1; i < w.size(); ++i)
        EXPECT_EQ(w[i].size(), 1u);
}

TEST_F(RegisterFrameTest, WithoutDeviceTheImageStillEndsInTheFinalState)
{
    PinState = 0;
    bit_load_ampreg(0x80000000u);
    EXPECT_EQ(PinState, 0x22);
    EXPECT_EQ(OutputQueue.count, 0);
}

TEST_F(RegisterFrameTest, EveryLoadLatchesItsWord)
{
    connect();
    const unsigned words[] = {0u, 1u, 0x80000001u, 0xFFFFFFFFu, 0x7F7F0F0Fu, 0x12345678u, 0xDEADBEEFu};
    for (unsigned w : words)
        bit_load_ampreg(w);
    EXPECT_EQ(settledBoard().registerHistory(), std::vector<uint32_t>(std::begin(words), std::end(words)));
    EXPECT_EQ(settledBoard().controlRegister(), 0xDEADBEEFu);
    EXPECT_EQ(settledBoard().counters().malformedFrames, 0u);
}

TEST_F(RegisterFrameTest, PrimitivesChangeOneLineAndFlush)
{
    struct Case {
        const char *name;
        void (*primitive)(int);
        int value;
        int startImage;
        uint8_t written;
    };
    const Case cases[] = {
        {"idle 0 raises bit 6", bit_load_idle, 0, 0x00, 0x40},
        {"idle 1 lowers bit 6", bit_load_idle, 1, 0xFF, 0xBF},
        {"sda 5 counts as 1", bit_load_sda, 5, 0x00, 0x01},
        {"sda 0", bit_load_sda, 0, 0xFF, 0xFE},
        {"sclk 1", bit_load_sclk, 1, 0x00, 0x02},
        {"sen -3 counts as 1", bit_load_sen, -3, 0x00, 0x20},
        {"led 1", bit_load_LED, 1, 0x00, 0x80},
        {"led 0", bit_load_LED, 0, 0xFF, 0x7F},
    };
    connect();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PinState = c.startImage;
        record();
        c.primitive(c.value);
        EXPECT_EQ(writes(), (std::vector<Bytes>{{c.written}}));
    }
}
