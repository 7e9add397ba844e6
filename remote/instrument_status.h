// What an IEEE 488.2 instrument keeps about itself beside its answers: the
// error queue, the standard event status register (set by errors and *OPC,
// read and cleared by *ESR?) with its enable mask (*ESE), and the service
// request enable mask (*SRE) that the status byte (*STB?) is read against.
#pragma once

#include <utility>

#include "remote/error_queue.h"

namespace remote
{

class InstrumentStatus
{
  public:
    // Standard event status register bits.
    static constexpr int kOperationComplete = 1 << 0;    // OPC: *OPC
    static constexpr int kQueryError = 1 << 2;           // QYE: -400 .. -499
    static constexpr int kDeviceDependentError = 1 << 3; // DDE: -300 .. -399
    static constexpr int kExecutionError = 1 << 4;       // EXE: -200 .. -299
    static constexpr int kCommandError = 1 << 5;         // CME: -100 .. -199

    // Status byte bits.
    static constexpr int kErrorQueueNotEmpty = 1 << 2;
    static constexpr int kEventSummary = 1 << 5;  // ESB: (events & event enable) != 0
    static constexpr int kMasterSummary = 1 << 6; // MSS: (status byte & service request enable) != 0

    // Queues the error and sets the event bit of its class.
    void report(const ScpiError &error);
    void operationComplete() { events_ |= kOperationComplete; }
    // *OPC?: its answer waits until what earlier commands queued has reached
    // the board. Asked and taken within the one line that asks it, so for the
    // client whose line it is.
    void askLinkBarrier() { linkBarrierAsked_ = true; }
    bool takeLinkBarrier() { return std::exchange(linkBarrierAsked_, false); }
    // *ESR?: the events, which are then cleared.
    int takeEvents();
    // *CLS: no events and no errors; the enable masks are kept.
    void clear();

    int statusByte() const;
    int eventEnable() const { return eventEnable_; }
    void setEventEnable(int mask) { eventEnable_ = mask & 0xFF; }
    // The master summary bit cannot be enabled: it is the summary itself.
    int serviceRequestEnable() const { return serviceRequestEnable_; }
    void setServiceRequestEnable(int mask) { serviceRequestEnable_ = mask & 0xFF & ~kMasterSummary; }

    ErrorQueue &errors() { return errors_; }
    const ErrorQueue &errors() const { return errors_; }

  private:
    static int eventOf(int code);

    ErrorQueue errors_;
    int events_ = 0;
    int eventEnable_ = 0;
    int serviceRequestEnable_ = 0;
    bool linkBarrierAsked_ = false;
};

} // namespace remote
