#include "remote/error_queue.h"

namespace remote
{

bool ErrorQueue::push(const ScpiError &error)
{
    if (errors_.size() < kCapacity) {
        errors_.push_back(error);
        return true;
    }
    errors_.back() = queueOverflow();
    return false;
}

ScpiError ErrorQueue::next()
{
    if (errors_.empty())
        return {0, "No error"};
    ScpiError oldest = errors_.front();
    errors_.pop_front();
    return oldest;
}

} // namespace remote
