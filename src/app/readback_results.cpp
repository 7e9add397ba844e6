#include "src/app/readback_results.h"

#include <vector>

#include "src/lowlevel.h"

namespace
{

std::vector<ReadbackListener> listeners;

} // namespace

void addReadbackListener(ReadbackListener listener)
{
    listeners.push_back(std::move(listener));
}

void publishReadbackResult(unsigned long sequence, double dutyCycle1, double dutyCycle2,
                           double dieTemperature, bool boardConnected)
{
    if (listeners.empty())
        return;
    const ReadbackResult result{sequence,
                                dutyCycle1,
                                dutyCycle2,
                                dieTemperature,
                                boardConnected,
                                boardConnected ? openedBoard().description : std::string(),
                                boardConnected ? openedBoard().serialNumber : std::string()};
    for (const ReadbackListener &listener : listeners)
        listener(result);
}

void clearReadbackListeners()
{
    listeners.clear();
}
