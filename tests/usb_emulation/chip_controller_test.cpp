// The emulator's events on a chip, with the time handed in: a replug comes
// back after its time as a new, powered-on device with its kernel driver
// bound; a burst fails every transfer while the chip is still plugged in and
// then unplugs it; a hang ends by answering again or by unplugging; a chip
// that left the bus in the middle of a write is unplugged.
#include "tests/usb_emulation/usb_emulation_fixture.h"

#include "tests/usb_emulation/chip_controller.h"
#include "tests/usb_emulation/ftdi_requests.h"

using namespace std::chrono_literals;
using usbemu::ChipController;
using usbemu::TransferResult;

namespace
{

constexpr uint16_t kAsyncBitBangMask0xBF = 0x01BF;

usbemu::ControlSetup bitModeRequest()
{
    return {usbemu::kRequestTypeVendor, usbemu::kFtdiSetBitMode, kAsyncBitBangMask0xBF, 0, 0};
}

usbemu::ControlSetup readPinsRequest()
{
    return {usbemu::kRequestTypeVendor | usbemu::kRequestTypeDirectionIn, usbemu::kFtdiReadPins, 0, 0, 1};
}

TransferResult controlTransfer(usbemu::EmulatedFtdiChip &chip, const usbemu::ControlSetup &setup)
{
    std::vector<uint8_t> data;
    return chip.control(setup, data, usbemu::usbNow());
}

TransferResult bulkOut(usbemu::EmulatedFtdiChip &chip, uint32_t count, uint32_t *taken)
{
    const std::vector<uint8_t> bytes(count, 0x7C);
    return chip.bulkOut(bytes.data(), count, taken, usbemu::usbNow());
}

TransferResult bulkIn(usbemu::EmulatedFtdiChip &chip)
{
    std::vector<uint8_t> data;
    return chip.bulkIn(64, data);
}

} // namespace

class EmulatedChipEvents : public EmulatedUsbTest
{
  protected:
    void SetUp() override
    {
        EmulatedUsbTest::SetUp();
        chip = &plugIn("VORX_4270-EV");
        controller = std::make_unique<ChipController>(*testbed, *chip, nullptr);
    }

    usbemu::EmulatedFtdiChip *chip = nullptr;
    std::unique_ptr<ChipController> controller;
    const ChipController::Clock::time_point t0 = ChipController::Clock::now();
};

TEST_F(EmulatedChipEvents, AReplugComesBackAfterItsTimeAsANewPoweredOnDeviceWithItsDriverBound)
{
    ASSERT_EQ(controlTransfer(*chip, bitModeRequest()), TransferResult::Done);
    const int firstNumber = testbed->deviceNumber(*chip);

    controller->replug(20ms, t0);
    EXPECT_FALSE(controller->plugged());
    EXPECT_EQ(controlTransfer(*chip, readPinsRequest()), TransferResult::Gone);
    controller->poll(t0 + 19ms);
    EXPECT_FALSE(controller->plugged());
    controller->poll(t0 + 20ms);
    ASSERT_TRUE(controller->plugged());
    EXPECT_GT(testbed->deviceNumber(*chip), firstNumber);
    EXPECT_EQ(chip->bitMode(), 0) << "powered on";
    EXPECT_EQ(testbed->kernelDriver(*chip), "ftdi_sio");
}

TEST_F(EmulatedChipEvents, UnplugAndPlugReplaceWhatWasDueAndAPlugWhilePluggedInChangesNothing)
{
    const int number = testbed->deviceNumber(*chip);
    controller->plug();
    EXPECT_EQ(testbed->deviceNumber(*chip), number);

    controller->replug(20ms, t0);
    controller->unplug();
    controller->poll(t0 + 1h);
    EXPECT_FALSE(controller->plugged()) << "the replug was called off";

    controller->burst(20ms, t0);
    controller->plug();
    controller->poll(t0 + 1h);
    EXPECT_TRUE(controller->plugged()) << "a plug ends the burst: power-on";
    EXPECT_EQ(controlTransfer(*chip, readPinsRequest()), TransferResult::Done);
}

TEST_F(EmulatedChipEvents, ABurstFailsEveryTransferWithBothBusErrorsWhilePluggedInThenUnplugs)
{
    controller->burst(30ms, t0);
    uint32_t taken = 1;
    const std::vector<TransferResult> results = {controlTransfer(*chip, readPinsRequest()),
                                                 bulkOut(*chip, 36, &taken), bulkIn(*chip),
                                                 controlTransfer(*chip, bitModeRequest())};
    EXPECT_EQ(results,
              (std::vector<TransferResult>{TransferResult::ProtocolError, TransferResult::NoResponse,
                                           TransferResult::ProtocolError, TransferResult::NoResponse}));
    EXPECT_EQ(taken, 0u);
    EXPECT_EQ(chip->bitMode(), 0) << "a failed request changes nothing";
    controller->poll(t0 + 29ms);
    EXPECT_TRUE(controller->plugged()) << "still listed during the burst";
    controller->poll(t0 + 30ms);
    EXPECT_FALSE(controller->plugged());
    controller->poll(t0 + 1h);
    EXPECT_FALSE(controller->plugged()) << "out until plugged in";
}

TEST_F(EmulatedChipEvents, AHangEndsByAnsweringAgainOrByUnplugging)
{
    for (const bool thenUnplug : {false, true}) {
        SCOPED_TRACE(thenUnplug ? "then unplugged" : "then answering");
        controller->plug();
        controller->hang(30ms, thenUnplug, t0);
        EXPECT_FALSE(chip->answering());
        controller->poll(t0 + 29ms);
        EXPECT_FALSE(chip->answering());
        EXPECT_TRUE(controller->plugged());
        controller->poll(t0 + 30ms);
        EXPECT_EQ(controller->plugged(), !thenUnplug);
        EXPECT_EQ(chip->answering(), !thenUnplug);
    }
}

TEST_F(EmulatedChipEvents, AChipThatLeavesTheBusInTheMiddleOfAWriteIsUnplugged)
{
    controller->leaveDuringWrite(10);
    controller->poll(t0);
    EXPECT_TRUE(controller->plugged());
    uint32_t taken = 0;
    EXPECT_EQ(bulkOut(*chip, 36, &taken), TransferResult::Gone);
    EXPECT_EQ(taken, 10u);
    controller->poll(t0);
    EXPECT_FALSE(controller->plugged());
}

TEST_F(EmulatedChipEvents, APlugBringsBackAChipThatLeftTheBusBeforeThePollNoticed)
{
    const int number = testbed->deviceNumber(*chip);
    controller->leaveDuringWrite(0);
    uint32_t taken = 0;
    bulkOut(*chip, 36, &taken);
    controller->plug();
    EXPECT_TRUE(controller->plugged());
    EXPECT_FALSE(chip->gone());
    EXPECT_GT(testbed->deviceNumber(*chip), number);
}
