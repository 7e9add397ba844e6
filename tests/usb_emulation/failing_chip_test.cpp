// A chip about to fail, as libftdi1 and libusb see it and the program's
// driver layer reports it. A chip that stops answering leaves transfers
// pending: one fails at its timeout and is never carried out, one still
// pending completes when the chip answers again, and one pending when the
// chip is unplugged fails then. In an error burst every transfer fails with
// an I/O error while the chip is still listed.
#include "tests/usb_emulation/usb_emulation_fixture.h"

#include <ftdi.h>
#include <libusb.h>

#include "platform/d2xx/ftd2xx.h"
#include "tests/usb_emulation/chip_controller.h"
#include "tests/usb_emulation/ftdi_requests.h"

namespace
{

constexpr int kShortTimeoutMs = 50;
constexpr int kNoTimeout = 0; // libusb waits for as long as it takes
constexpr uint8_t kOutputMask = 0xBF;
constexpr uint8_t kVendorRequestIn = usbemu::kRequestTypeVendor | usbemu::kRequestTypeDirectionIn;

struct FtdiFree {
    void operator()(ftdi_context *ctx) const { ftdi_free(ctx); }
};
using Ftdi = std::unique_ptr<ftdi_context, FtdiFree>;

uint8_t linesOf(usbemu::EmulatedFtdiChip &chip)
{
    uint8_t lines = 0;
    chip.withBoard([&lines](vboard::BoardModel &board) { lines = board.lines(); });
    return lines;
}

int writeByte(ftdi_context *ctx, uint8_t byte)
{
    return ftdi_write_data(ctx, &byte, 1);
}

// True once the transfer has completed, after handling the events that are due now.
bool completedNow(ftdi_transfer_control *transfer)
{
    timeval now{0, 0};
    libusb_handle_events_timeout_completed(transfer->ftdi->usb_ctx, &now, &transfer->completed);
    return transfer->completed != 0;
}

} // namespace

class EmulatedFailingChip : public EmulatedUsbTest
{
  protected:
    void SetUp() override
    {
        EmulatedUsbTest::SetUp();
        chip = &plugIn("VORX_4270-EV");
        ftdi.reset(ftdi_new());
        ASSERT_EQ(ftdi_usb_open_desc(ftdi.get(), 0x0403, 0x6001, "VORX_4270-EV", nullptr), 0);
        ASSERT_EQ(ftdi_set_bitmode(ftdi.get(), kOutputMask, BITMODE_BITBANG), 0);
        ASSERT_EQ(writeByte(ftdi.get(), 0x7C), 1);
    }

    usbemu::EmulatedFtdiChip *chip = nullptr;
    Ftdi ftdi;
};

TEST_F(EmulatedFailingChip, ATransferToAChipThatDoesNotAnswerFailsAtItsTimeoutAndIsNeverCarriedOut)
{
    ftdi->usb_write_timeout = kShortTimeoutMs;
    ftdi->usb_read_timeout = kShortTimeoutMs;
    chip->setAnswering(false);
    EXPECT_LT(writeByte(ftdi.get(), 0x00), 0);
    uint8_t pins = 0;
    EXPECT_LT(ftdi_read_pins(ftdi.get(), &pins), 0);

    chip->setAnswering(true);
    EXPECT_EQ(linesOf(*chip), 0x7C) << "the discarded write never reached the chip";
    EXPECT_EQ(writeByte(ftdi.get(), 0x78), 1);
    EXPECT_EQ(ftdi_read_pins(ftdi.get(), &pins), 0);
    EXPECT_EQ(pins, 0x78);
}

TEST_F(EmulatedFailingChip, APendingTransferCompletesWhenTheChipAnswersAgainAndFailsWhenItIsUnplugged)
{
    ftdi->usb_write_timeout = kNoTimeout;
    for (const bool unplugged : {false, true}) {
        SCOPED_TRACE(unplugged ? "unplugged" : "answering again");
        chip->setAnswering(false);
        uint8_t byte = 0x78;
        ftdi_transfer_control *transfer = ftdi_write_data_submit(ftdi.get(), &byte, 1);
        ASSERT_NE(transfer, nullptr);
        EXPECT_FALSE(completedNow(transfer));
        EXPECT_EQ(linesOf(*chip), 0x7C);
        if (unplugged)
            testbed->unplug(*chip);
        else
            chip->setAnswering(true);
        EXPECT_EQ(ftdi_transfer_data_done(transfer), unplugged ? -1 : 1);
        EXPECT_EQ(linesOf(*chip), unplugged ? 0x7C : 0x78);
        byte = 0x7C;
        EXPECT_EQ(ftdi_write_data(ftdi.get(), &byte, 1), unplugged ? -1 : 1);
    }
}

TEST_F(EmulatedFailingChip, InAnErrorBurstEveryTransferIsAnIoErrorWhileTheChipIsStillListed)
{
    chip->failTransfers(true);
    const auto readPins = [this] {
        unsigned char pins = 0;
        return libusb_control_transfer(ftdi->usb_dev, kVendorRequestIn, usbemu::kFtdiReadPins, 0, 0, &pins, 1,
                                       1000);
    };
    const auto bulkWrite = [this] {
        unsigned char byte = 0x78;
        int sent = 0;
        const int result = libusb_bulk_transfer(ftdi->usb_dev, ftdi->in_ep, &byte, 1, &sent, 1000);
        return sent == 0 ? result : LIBUSB_SUCCESS;
    };
    // A protocol error and a missing answer in turn: each kind of transfer meets both.
    EXPECT_EQ(readPins(), LIBUSB_ERROR_IO);
    EXPECT_EQ(bulkWrite(), LIBUSB_ERROR_IO);
    EXPECT_EQ(bulkWrite(), LIBUSB_ERROR_IO);
    EXPECT_EQ(readPins(), LIBUSB_ERROR_IO);
    EXPECT_EQ(linesOf(*chip), 0x7C);
}

TEST_F(EmulatedFailingChip, TheDriverLayerReportsABurstAsIoErrorsAndTheRemovalAsAnEmptyList)
{
    ftdi.reset();
    DWORD count = 0;
    ASSERT_EQ(FT_CreateDeviceInfoList(&count), FT_OK);
    ASSERT_EQ(count, 1u);
    FT_HANDLE handle = nullptr;
    ASSERT_EQ(FT_Open(0, &handle), FT_OK);

    usbemu::ChipController controller(*testbed, *chip, nullptr);
    const auto t0 = usbemu::ChipController::Clock::now();
    controller.burst(std::chrono::milliseconds(30), t0);
    uint8_t frame[36] = {};
    DWORD written = 0;
    EXPECT_EQ(FT_Write(handle, frame, sizeof frame, &written), FT_IO_ERROR);
    UCHAR pins = 0;
    EXPECT_EQ(FT_GetBitMode(handle, &pins), FT_IO_ERROR);
    ASSERT_EQ(FT_CreateDeviceInfoList(&count), FT_OK);
    EXPECT_EQ(count, 1u) << "listed during the burst";

    controller.poll(t0 + std::chrono::milliseconds(30));
    EXPECT_EQ(FT_Write(handle, frame, sizeof frame, &written), FT_IO_ERROR);
    ASSERT_EQ(FT_CreateDeviceInfoList(&count), FT_OK);
    EXPECT_EQ(count, 0u);
    FT_Close(handle);
}
