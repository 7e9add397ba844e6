/*
 * Holds one response for the whole process, both callbacks empty until one is set. Each is tested
 * before its call, and a trip under Warn calls neither.
 */
#include "monitors/limit_actions.h"

namespace monitors
{
namespace
{

LimitResponse &response()
{
    static LimitResponse instance;
    return instance;
}

} // namespace

void setLimitResponse(LimitResponse newResponse)
{
    response() = std::move(newResponse);
}

void respondToLimits(bool allWithin, bool tripped, LimitAction action)
{
    const LimitResponse &r = response();
    if (allWithin && r.allWithin)
        r.allWithin();
    if (tripped && action != LimitAction::Warn && r.tripped)
        r.tripped(action);
}

} // namespace monitors
