#include "tests/usb_emulation/chip_controller.h"

namespace usbemu
{

ChipController::ChipController(UsbTestbed &testbed, EmulatedFtdiChip &chip, std::FILE *log)
    : testbed_(testbed), chip_(chip), log_(log)
{
}

void ChipController::unplug()
{
    schedule(Due::Nothing, {});
    if (!plugged())
        return;
    testbed_.unplug(chip_);
    report("unplugged");
}

void ChipController::plug()
{
    unplugIfGone();
    schedule(Due::Nothing, {});
    if (plugged())
        return;
    chip_.powerOn();
    testbed_.plug(chip_);
    report("plugged in");
}

void ChipController::replug(Clock::duration out, Clock::time_point now)
{
    unplug();
    schedule(Due::PlugIn, now + out);
}

void ChipController::burst(Clock::duration length, Clock::time_point now)
{
    chip_.failTransfers(true);
    schedule(Due::Unplug, now + length);
}

void ChipController::hang(Clock::duration length, bool thenUnplug, Clock::time_point now)
{
    chip_.setAnswering(false);
    schedule(thenUnplug ? Due::Unplug : Due::Answer, now + length);
}

void ChipController::leaveDuringWrite(uint32_t afterBytes)
{
    schedule(Due::Nothing, {});
    chip_.leaveBusDuringWrite(afterBytes);
}

void ChipController::poll(Clock::time_point now)
{
    unplugIfGone();
    if (due_ == Due::Nothing || now < dueAt_)
        return;
    const Due due = due_;
    schedule(Due::Nothing, {});
    switch (due) {
    case Due::PlugIn:
        plug();
        return;
    case Due::Unplug:
        unplug();
        return;
    case Due::Answer:
        chip_.setAnswering(true);
        return;
    case Due::Nothing:
        return;
    }
}

void ChipController::unplugIfGone()
{
    if (plugged() && chip_.gone())
        unplug();
}

void ChipController::schedule(Due due, Clock::time_point at)
{
    due_ = due;
    dueAt_ = at;
}

void ChipController::report(const char *event)
{
    if (!log_)
        return;
    std::fprintf(log_, "vorx-usb-emulator: chip \"%s\" %s", chip_.strings().description.c_str(), event);
    if (plugged())
        std::fprintf(log_, " as device %03d", testbed_.deviceNumber(chip_));
    std::fprintf(log_, "\n");
}

} // namespace usbemu
