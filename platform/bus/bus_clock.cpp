#include "platform/bus/bus_clock.h"

namespace bus
{
namespace
{

std::function<Nanoseconds()> &clock()
{
    static std::function<Nanoseconds()> current;
    return current;
}

} // namespace

Nanoseconds now()
{
    if (clock())
        return clock()();
    return std::chrono::duration_cast<Nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

void setClock(std::function<Nanoseconds()> replacement)
{
    clock() = std::move(replacement);
}

} // namespace bus
