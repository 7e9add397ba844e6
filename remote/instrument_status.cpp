#include "remote/instrument_status.h"

namespace remote
{

int InstrumentStatus::eventOf(int code)
{
    if (code <= -100 && code >= -199)
        return kCommandError;
    if (code <= -200 && code >= -299)
        return kExecutionError;
    if (code <= -300 && code >= -399)
        return kDeviceDependentError;
    if (code <= -400 && code >= -499)
        return kQueryError;
    return 0;
}

void InstrumentStatus::report(const ScpiError &error)
{
    events_ |= eventOf(error.code);
    if (!errors_.push(error))
        events_ |= eventOf(queueOverflow().code);
}

int InstrumentStatus::takeEvents()
{
    const int events = events_;
    events_ = 0;
    return events;
}

void InstrumentStatus::clear()
{
    events_ = 0;
    errors_.clear();
}

int InstrumentStatus::statusByte() const
{
    int status = 0;
    if (errors_.count() > 0)
        status |= kErrorQueueNotEmpty;
    if ((events_ & eventEnable_) != 0)
        status |= kEventSummary;
    if ((status & serviceRequestEnable_) != 0)
        status |= kMasterSummary;
    return status;
}

} // namespace remote
