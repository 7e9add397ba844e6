// The virtual evaluation board: a model of what the program's bytes do to a
// real board, reached through the driver interface like any FTDI device.
//
// Its backend lists it while enabled (the program enables the boards it is
// told of, or a test enables one). Up to kMaxBoards such boards may be
// listed, each with its own serial number ("VORX_4270-EV:A1,VORX_4271-EV:B2",
// see virtual_board_list.h). From the line levels, byte by byte, it runs the
// board model (two frame-sync DACs, the 32-bit control register and the
// serial ADC, as strict as the real chips). Its call recorder, attached to the
// driver interface, keeps a record of every driver call for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d2xx/backend.h"
#include "platform/d2xx/driver_calls.h"
#include "platform/d2xx/ftd2xx.h"
#include "platform/virtual_board/board_model.h"
#include "platform/virtual_board/virtual_board_list.h"

namespace vboard
{

// One call of the driver interface, as the record keeps it.
using DriverCall = d2xx::DriverCall;

// The serial number the first virtual board's FTDI chip reports unless told another.
constexpr const char *kSerialNumber = "VB000001";

struct BoardState;

class VirtualBoard
{
  public:
    // Listing and the plug. A board enabled without a serial number reports
    // "VB00000n", n its place (kSerialNumber for the first).
    void enable(const std::string &description); // listed from now on, plugged in
    void enable(const std::string &description, const std::string &serialNumber);
    void disable(); // no longer listed
    bool enabled() const;
    std::string description() const;
    std::string serialNumber() const;
    void setDescription(const std::string &description);
    void plug();   // listed again; must be opened again; DACs and register in power-on state
    void unplug(); // leaves the list; every call on its handle fails
    bool plugged() const;
    void setOpenable(bool openable); // listed but FT_Open fails while false
    // The next FT_Write hands the board only its first `bytes` bytes, then the
    // plug is pulled (as unplug()) and the write fails. Pulling the plug
    // first forgets it.
    void cutNextWrite(uint32_t bytes);

    // The board's state as its chips hold it.
    int dacCode(int channel) const;                  // 0..4095
    bool dacSetUp(int chip) const;                   // both set-up words received since power-on
    std::optional<int> dacOutput(int channel) const; // none while its chip is not set up
    uint32_t controlRegister() const;
    void setAdcInput(int channel, double volts); // channels 0..3
    double adcInput(int channel) const;
    Counters counters() const;
    uint8_t lineLevels() const; // the eight lines as they stand now
    uint8_t bitMode() const;    // the port's mode as last set (power-on: reset mode, 0)
    uint8_t outputMask() const; // the lines the port drives

    // Every call may come from any thread. The histories and the record are
    // handed out by reference: read them while the link is idle.
    //
    // What the bus carried since the last clearHistory(), in order (the most
    // recent 65536 words at most).
    const std::vector<DacWord> &dacHistory() const;
    const std::vector<uint32_t> &registerHistory() const;
    void clearHistory();

    // The record of driver calls that the call recorder keeps while
    // recording is on (one record for all boards).
    void setRecording(bool on);
    bool recording() const;
    const std::vector<DriverCall> &calls() const;
    std::vector<std::vector<uint8_t>> writes() const; // the bytes of each FT_Write, in order
    void clearCalls();

    // Grows by one whenever the board's visible state changes (for views that poll it).
    uint64_t changeCount() const;

    // Disabled, unplugged state cleared, inputs 0 V, power-on chips; the
    // first board also clears the record and stops recording.
    void reset();

  private:
    friend VirtualBoard &board(size_t place);
    BoardState &state() const;
    size_t place_ = 0;
};

// The virtual board at this place of the list (0: the first, the one a
// single VORX_VIRTUAL_BOARD description enables).
VirtualBoard &board(size_t place = 0);
// The virtual board opened last, which a view of "the" board shows (the
// first until one is opened).
VirtualBoard &boardInUse();
// Every virtual board reset.
void resetBoards();
// True when a listed virtual board reports this serial number.
bool isVirtual(const std::string &serialNumber);

// Enables a board for each entry, the first entry's at place 0.
void enableBoards(const std::vector<BoardEntry> &entries);

// The backend that lists the enabled boards that are plugged in, for the
// driver interface.
d2xx::Backend &backend();

// The observer of the driver interface that keeps the record of driver calls.
d2xx::CallObserver &callRecorder();

} // namespace vboard
