// Answers the usbdevfs ioctls that libusb's Linux backend makes on a device
// node of the testbed, for one emulated chip: capabilities, the kernel
// driver bound to the interface (ftdi_sio, as at plug-in, until a client
// detaches it), claiming and releasing the interface, and URBs submitted,
// reaped and discarded. A URB is carried out when the chip answers: at once,
// or, while the chip does not answer, once it answers again or leaves the
// bus; until then it is in flight and may be discarded, as a client does
// at its timeout. Runs in umockdev's worker thread.
//
// While the chip keeps USB time, a URB is carried out at its completion time,
// as a full-speed host controller schedules it (see usb_frames.h), and no
// reap hands it back before then. The device node is a plain file, on which
// a client's poll() never waits, so a reap that finds nothing ended while a
// URB is due is held until that URB's completion time and then answered with
// it: the emulator's own thread sleeps until then on the steady clock, and
// the client waits in its ioctl instead of spinning on EAGAIN.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/usb_emulation/emulated_ftdi_chip.h"
#include "tests/usb_emulation/usb_frames.h"

// umockdev's types, declared here so that this header keeps GLib's headers
// away from Qt's (whose "signals" keyword they cannot stand).
typedef struct _UMockdevIoctlBase UMockdevIoctlBase;
typedef struct _UMockdevIoctlClient UMockdevIoctlClient;
typedef struct _UMockdevIoctlData UMockdevIoctlData;
typedef struct _UMockdevTestbed UMockdevTestbed;

namespace usbemu
{

// The kernel driver that binds to an FT232R's interface when it arrives.
inline constexpr const char *kSerialDriver = "ftdi_sio";

enum class UrbKind { Control, BulkOut, BulkIn };

// A URB's times on the emulator's clock, recorded as it is reaped.
struct UrbTiming {
    UrbKind kind;
    uint32_t length; // the buffer's, a control URB's setup packet included
    Nanoseconds submitted;
    Nanoseconds completed; // carried out, discarded or ended by the device leaving
    Nanoseconds reaped;
};

class UsbdevfsHandler
{
  public:
    explicit UsbdevfsHandler(EmulatedFtdiChip &chip);
    ~UsbdevfsHandler();
    UsbdevfsHandler(const UsbdevfsHandler &) = delete;
    UsbdevfsHandler &operator=(const UsbdevfsHandler &) = delete;

    UMockdevIoctlBase *base() const { return base_; }
    // The device has left the bus: this node fails every request from now
    // on, even once the chip is plugged in again at a new node; the reaps it
    // holds are answered, and its thread ends.
    void retire();
    // The kernel driver bound to the interface; empty when none is.
    std::string kernelDriver() const;

    // One ioctl of a client of the node.
    void handle(UMockdevIoctlClient *client);

    // The most recent URBs reaped, oldest first.
    std::vector<UrbTiming> urbTimings() const;

  private:
    // A submitted URB: the handler's copies of the client's URB and buffer
    // (owned references; the buffer is null when the URB has none), and its times.
    struct Urb {
        UMockdevIoctlData *urb;
        UMockdevIoctlData *buffer;
        Nanoseconds completesAt;
        UrbTiming timing;
    };
    // A reap waiting for a URB's completion time (owned references).
    struct HeldReap {
        UMockdevIoctlClient *client;
        UMockdevIoctlData *argument;
        Nanoseconds until;
    };

    void capabilities(UMockdevIoctlClient *client, UMockdevIoctlData *argument);
    void getDriver(UMockdevIoctlClient *client, UMockdevIoctlData *argument);
    void interfaceIoctl(UMockdevIoctlClient *client, UMockdevIoctlData *argument);
    void claim(UMockdevIoctlClient *client);
    void submit(UMockdevIoctlClient *client, UMockdevIoctlData *argument, Nanoseconds now);
    void reap(UMockdevIoctlClient *client, UMockdevIoctlData *argument);
    void answerReap(UMockdevIoctlClient *client, UMockdevIoctlData *argument, Urb &urb);
    void answerEmptyReap(UMockdevIoctlClient *client);
    void discard(UMockdevIoctlClient *client, UMockdevIoctlData *argument);
    void settleInFlight(Nanoseconds now);
    void carryOut(Urb &urb);
    std::optional<Urb> takeEnded();
    std::optional<Nanoseconds> nextCompletion() const;
    void hold(UMockdevIoctlClient *client, UMockdevIoctlData *argument, Nanoseconds until);
    void answerHeldReaps();
    void stopAnsweringHeldReaps();
    void answerHeld(HeldReap &held);
    bool offBus() const { return retired_ || chip_.gone(); }
    static void release(Urb &urb);

    EmulatedFtdiChip &chip_;
    UMockdevIoctlBase *base_;
    std::atomic<bool> retired_ = false;
    mutable std::mutex mutex_;
    std::string driver_ = kSerialDriver;
    std::deque<Urb> inFlight_; // submitted, waiting for the chip to answer
    std::deque<Urb> done_;     // carried out or discarded, waiting to be reaped
    FrameScheduler frames_;
    std::deque<UrbTiming> timings_;

    std::mutex heldMutex_;
    std::condition_variable heldChanged_;
    std::vector<HeldReap> held_;
    bool stopping_ = false;
    std::thread heldReapAnswerer_; // last: started once the rest is set up
};

} // namespace usbemu
