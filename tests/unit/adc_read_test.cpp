// ADC conversions: control bytes, the exact line states, sampling and scaling.
#include "tests/support/settled_link.h"
#include "tests/support/virtual_board_fixture.h"

using Bytes = std::vector<uint8_t>;
using vboard::DriverCall;

class AdcReadTest : public VirtualBoardTest
{
};

TEST_F(AdcReadTest, ChannelOneFromImageZero)
{
    connect();
    PinState = 0;
    record();
    int raw = 0;
    double value = 0;
    readAdcNow(1, &raw, &value);

    std::vector<Bytes> expected{{0x13, 0x10, 0x00},
                                {0x01, 0x03, 0x01, 0x03, 0x00, 0x02, 0x00, 0x02, 0x01, 0x03, 0x01, 0x03, 0x01,
                                 0x03, 0x00, 0x02, 0x00},
                                {0x02, 0x00, 0x02, 0x00}};
    for (int i = 0; i < 14; ++i)
        expected.push_back({0x02, 0x02, 0x00, 0x00});
    expected.push_back({0x13});
    EXPECT_EQ(writes(), expected);

    // Each sample reads the pins after the previous pulse has been written.
    std::vector<DriverCall::Kind> kinds;
    for (const DriverCall &call : settledBoard().calls())
        kinds.push_back(call.kind);
    std::vector<DriverCall::Kind> expectedKinds(3, DriverCall::Write);
    for (int i = 0; i < 14; ++i) {
        expectedKinds.push_back(DriverCall::GetBitMode);
        expectedKinds.push_back(DriverCall::Write);
    }
    expectedKinds.push_back(DriverCall::Write);
    EXPECT_EQ(kinds, expectedKinds);
    EXPECT_EQ(delays, (std::vector<double>{0.01, 0.02}));
}

TEST_F(AdcReadTest, FirstAndLastWritesFromImageAllOnes)
{
    connect();
    PinState = 0xFF;
    record();
    int raw = 0;
    double value = 0;
    readAdcNow(2, &raw, &value);
    EXPECT_EQ(writes().front(), (Bytes{0xFF, 0xFC, 0xEC}));
    EXPECT_EQ(writes().back(), (Bytes{0xFF}));
}

TEST_F(AdcReadTest, ControlByteNamesTheChannel)
{
    struct Case {
        int channel;
        uint8_t control;
    };
    const Case cases[] = {{1, 0xCE}, {2, 0x9E}, {3, 0xDE}, {0, 0x8E}, {4, 0x8E}, {-1, 0x8E}};
    connect();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.channel);
        record();
        int raw;
        double value;
        readAdcNow(c.channel, &raw, &value);
        const Bytes control = writes()[1];
        uint8_t sent = 0;
        for (size_t i = 1; i < 16; i += 2) // SDA as each rising edge takes it
            sent = static_cast<uint8_t>(sent << 1 | (control[i] & PIN_SDA));
        EXPECT_EQ(sent, c.control);
    }
}

TEST_F(AdcReadTest, ReturnsTheBoardInputOnEveryChannel)
{
    struct Case {
        double volts;
        int raw;
        double value;
    };
    const Case cases[] = {{0.0, 0, 0.0},        {2.048, 8192, 2.048},      {0.00025, 1, 0.00025},
                          {0.362, 1448, 0.362}, {4.09575, 16383, 4.09575}, {9.0, 16383, 4.09575}};
    connect();
    for (int channel = 0; channel < 4; ++channel) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "channel " << channel << " volts " << c.volts);
            settledBoard().setAdcInput(channel, c.volts);
            int raw = -1;
            double value = -1;
            readAdcNow(channel, &raw, &value);
            EXPECT_EQ(raw, c.raw);
            EXPECT_DOUBLE_EQ(value, c.value);
        }
    }
}

TEST_F(AdcReadTest, WithoutBoardEverySampleIsOne)
{
    int raw = 0;
    double value = 0;
    readAdcNow(3, &raw, &value);
    EXPECT_EQ(raw, 16383);
    EXPECT_DOUBLE_EQ(value, 4.09575);
    EXPECT_EQ(PinState & (PIN_SDA | PIN_SCLK | PIN_ADC_CS), PIN_SDA | PIN_SCLK | PIN_ADC_CS);
    EXPECT_EQ(delays.size(), 2u);
}
