// The pin-state image and its output queue, checked at the virtual board's
// record of driver calls.
#include "tests/support/settled_link.h"
#include "tests/support/virtual_board_fixture.h"

using Bytes = std::vector<uint8_t>;
using vboard::DriverCall;

class PinStreamTest : public VirtualBoardTest
{
};

TEST_F(PinStreamTest, InitialisationWritesTheImageAsOneByte)
{
    settledBoard().enable("VORX_4270-EV");
    record();
    ASSERT_EQ(init_usb(), 1);
    // Both DAC selects, the ADC's select and SEN idle high; SDA, SCLK and the LED low.
    ASSERT_EQ(writes(), (std::vector<Bytes>{{0x3C}}));
    const auto &calls = settledBoard().calls();
    auto find = [&calls](DriverCall::Kind kind) {
        for (const auto &call : calls)
            if (call.kind == kind)
                return call.arg;
        return uint32_t{0xFFFFFFFF};
    };
    EXPECT_EQ(find(DriverCall::SetBaudRate), 921600u);
    EXPECT_EQ(find(DriverCall::SetBitMode), 0xBF01u); // mask 0xBF, asynchronous bit-bang
}

TEST_F(PinStreamTest, FlushWithEmptyQueueWritesTheCurrentImage)
{
    connect();
    PinState = 0x5A;
    record();
    usb_output(1);
    EXPECT_EQ(writes(), (std::vector<Bytes>{{0x5A}}));
    EXPECT_EQ(OutputQueue.count, 0);
}

TEST_F(PinStreamTest, OnlyTheLowEightBitsAreWritten)
{
    connect();
    PinState = 0x1A5;
    record();
    usb_output(1);
    EXPECT_EQ(writes(), (std::vector<Bytes>{{0xA5}}));
}

TEST_F(PinStreamTest, QueueIsWrittenAtExactly1024Bytes)
{
    connect();
    record();
    for (int i = 0; i < 1023; ++i)
        usb_output(0);
    EXPECT_TRUE(writes().empty());
    usb_output(0);
    ASSERT_EQ(writes().size(), 1u);
    EXPECT_EQ(writes()[0].size(), 1024u);
    EXPECT_EQ(OutputQueue.count, 0);
    usb_output(0);
    EXPECT_EQ(OutputQueue.count, 1);
    EXPECT_EQ(writes().size(), 1u);
}

TEST_F(PinStreamTest, WithoutDeviceNothingIsQueuedAndInputReadsAllOnes)
{
    settledBoard().enable("VORX_4270-EV");
    record();
    usb_output(0);
    usb_output(1);
    EXPECT_EQ(OutputQueue.count, 0);
    EXPECT_EQ(readPinsNow(), 255);
    EXPECT_TRUE(settledBoard().calls().empty());
}

TEST_F(PinStreamTest, FailedPinReadGivesAllOnes)
{
    connect();
    settledBoard().unplug();
    EXPECT_EQ(readPinsNow(), 255);
}

namespace
{
int linkFailures = 0;
void countLinkFailure()
{
    ++linkFailures;
}
} // namespace

// The first failed transfer, a write or a pin read, marks the link failed and
// says so once; nothing more is queued, written or read until a board is
// opened again.
TEST_F(PinStreamTest, AFailedTransferStopsEveryTransferUntilTheBoardIsOpenedAgain)
{
    for (const bool failedRead : {false, true}) {
        SCOPED_TRACE(failedRead ? "a pin read fails" : "a write fails");
        resetLowlevel();
        settledBoard().reset();
        linkFailures = 0;
        setLinkFailureHandler(countLinkFailure);
        connect();
        settledBoard().unplug();
        settledBoard().plug();
        record();
        if (failedRead)
            EXPECT_EQ(readPinsNow(), 255);
        else
            usb_output(1);
        usblink::settle();
        EXPECT_EQ(usb_linkFailedQ(), 1);
        EXPECT_EQ(linkFailures, 1);
        EXPECT_EQ(settledBoard().calls().size(), 1u);

        usb_output(0);
        usb_output(1);
        EXPECT_EQ(readPinsNow(), 255);
        EXPECT_EQ(OutputQueue.count, 0);
        EXPECT_EQ(settledBoard().calls().size(), 1u) << "no transfer on a failed link";
        EXPECT_EQ(linkFailures, 1);

        ASSERT_EQ(init_usb(), 1);
        EXPECT_EQ(usb_linkFailedQ(), 0);
        EXPECT_EQ(readPinsNow() & PIN_SEN, PIN_SEN);
    }
}

TEST_F(PinStreamTest, PinReadSeesTheLinesAsWritten)
{
    connect();
    PinState = 0x21;
    usb_output(1);
    EXPECT_EQ(readPinsNow(), 0x21 | 0x40); // ADC_DOUT pulled high while the ADC is idle
}
