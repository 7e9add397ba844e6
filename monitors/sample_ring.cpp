#include "monitors/sample_ring.h"

namespace monitors
{

SampleRing::SampleRing(std::size_t capacity) : capacity_(capacity)
{
    // Address space only: pages are touched as samples arrive.
    samples_.reserve(capacity_);
}

void SampleRing::push(const Sample &sample)
{
    ++pushed_;
    if (samples_.size() < capacity_) {
        samples_.push_back(sample);
        return;
    }
    samples_[oldest_] = sample;
    oldest_ = (oldest_ + 1) % capacity_;
}

void SampleRing::clear()
{
    samples_.clear();
    oldest_ = 0;
    pushed_ = 0;
}

const Sample &SampleRing::operator[](std::size_t index) const
{
    const std::size_t at = oldest_ + index;
    return samples_[at < samples_.size() ? at : at - samples_.size()];
}

} // namespace monitors
