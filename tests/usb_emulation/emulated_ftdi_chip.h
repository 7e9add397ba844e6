// An FTDI FT232R as its USB interface sees it: the control requests libftdi1
// sends (reset and purge, baud rate, bit mode, read pins, latency timer,
// modem and flow control, descriptors), bulk OUT bytes that drive the output
// lines in bit-bang mode, and bulk IN answers of the two modem-status bytes.
// Its lines drive the evaluation board's model, the same one the virtual
// board runs, so the DACs, the register and the ADC behave alike on both.
//
// Keeping USB time, the chip clocks the bytes of each bulk OUT transfer out
// to its lines one by one at the bit-bang rate its divisor gives, from the
// transfer's completion time (or once the bytes before them are out), and a
// request sees the lines as of its own time: the byte being clocked out then,
// and the board's answer to it. Otherwise each transfer's bytes reach the
// lines at once.
//
// Safe to use from the thread that answers USB requests and from the test's
// thread at once.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/bus/bus_monitor.h"
#include "platform/virtual_board/board_model.h"
#include "tests/usb_emulation/bit_bang_clock.h"
#include "tests/usb_emulation/usb_descriptors.h"

namespace usbemu
{

// A control transfer's setup packet.
struct ControlSetup {
    uint8_t requestType = 0;
    uint8_t request = 0;
    uint16_t value = 0;
    uint16_t index = 0;
    uint16_t length = 0;
};

// How a transfer ended, as the host controller reports it.
enum class TransferResult {
    Done,
    Stalled,       // the endpoint answered STALL
    Gone,          // the device has left the bus
    ProtocolError, // a garbled or missing handshake (a failing cable or chip)
    NoResponse,    // the device did not answer within the bus's turnaround time
};

// The latency timer an FT232R starts with, in milliseconds.
constexpr uint8_t kPowerOnLatencyMs = 16;

class EmulatedFtdiChip
{
  public:
    explicit EmulatedFtdiChip(ChipStrings strings);

    const ChipStrings &strings() const { return strings_; }

    // Whether it keeps USB time (off unless set).
    void keepUsbTime(bool keep);
    bool keepsUsbTime() const;

    // The host's side: each call is one transfer, completed at time `at` of
    // the emulator's clock. `data` holds what the host sends (OUT) or
    // receives (IN, at most setup.length bytes).
    TransferResult control(const ControlSetup &setup, std::vector<uint8_t> &data, Nanoseconds at);
    TransferResult bulkOut(const uint8_t *bytes, uint32_t count, uint32_t *taken, Nanoseconds at);
    TransferResult bulkIn(uint32_t maxLength, std::vector<uint8_t> &data);
    void interfaceClaimed();
    void interfaceReleased();

    // Another process holds the chip's interface: a claim of it is refused
    // (EBUSY), as the kernel refuses it (off unless set).
    void setClaimedElsewhere(bool claimed);
    bool claimedElsewhere() const;

    // What the chip was given.
    std::optional<BaudDivisor> baudDivisor() const;
    uint8_t bitMask() const;
    uint8_t bitMode() const;

    // The board behind the chip, under the chip's lock, with the bytes due
    // by now clocked out to it.
    void withBoard(const std::function<void(vboard::BoardModel &)> &use);
    void setAdcInput(int channel, double volts);

    // A decoded log and VCD trace of what the chip received (either file may
    // be null; the chip closes them).
    void logTo(std::FILE *log, std::FILE *vcd);

    // Faults.
    // That vendor request answers STALL; only with this wValue when one is given.
    void stallRequest(uint8_t request, std::optional<uint16_t> value = std::nullopt);
    void stallBulkOut(bool stall); // bulk OUT transfers answer STALL
    void leaveBusDuringWrite(
        uint32_t afterBytes); // the next bulk OUT takes that many bytes, then the chip is gone
    void setGone(bool gone);  // off the bus: every transfer fails
    bool gone() const;
    // The errors a host controller reports from a chip about to drop off the
    // bus: every transfer fails, with a protocol error and a missing answer in turn.
    void failTransfers(bool fail);
    // A chip that stops answering: the host's transfers stay pending until the
    // chip answers again (the USB request handler holds them).
    void setAnswering(bool answering);
    bool answering() const;
    // Power returns: the chip and the board start afresh, its faults gone.
    void powerOn();

  private:
    TransferResult standardRequest(const ControlSetup &setup, std::vector<uint8_t> &data);
    TransferResult vendorRequest(const ControlSetup &setup, std::vector<uint8_t> &data);
    std::optional<TransferResult> failure();
    void clockOut(const uint8_t *bytes, uint32_t count, Nanoseconds at);
    void clockOutUntil(Nanoseconds time);

    const ChipStrings strings_;
    mutable std::mutex mutex_;
    vboard::BoardModel board_;
    std::unique_ptr<bus::Monitor> monitor_;
    std::optional<BaudDivisor> divisor_;
    bool keepsUsbTime_ = false;
    bool claimedElsewhere_ = false;
    struct TimedByte {
        Nanoseconds at;
        uint8_t byte;
    };
    std::deque<TimedByte> unclocked_; // received, waiting for their clock tick
    Nanoseconds nextByteAt_{};        // the earliest tick of the next byte received
    uint8_t latency_ = kPowerOnLatencyMs;
    struct StalledRequest {
        uint8_t request;
        std::optional<uint16_t> value;
    };
    std::vector<StalledRequest> stalledRequests_;
    bool stallBulkOut_ = false;
    std::optional<uint32_t> leaveAfterBytes_;
    bool gone_ = false;
    bool failTransfers_ = false;
    bool nextFailureIsProtocolError_ = true;
    bool answering_ = true;
};

} // namespace usbemu
