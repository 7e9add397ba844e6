// The monitors' history: the latest samples in a ring of fixed capacity, so
// memory stays bounded however long the program runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "monitors/sample.h"

namespace monitors
{

// One sample a second for 24 hours, the longest span the plot shows:
// 86 400 samples of 40 bytes, about 3.5 MB when full.
constexpr std::size_t kHistoryCapacity = 24 * 60 * 60;

class SampleRing
{
  public:
    explicit SampleRing(std::size_t capacity);

    // Adds a sample; once full, the oldest one makes room.
    void push(const Sample &sample);
    void clear();

    std::size_t size() const { return samples_.size(); }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return samples_.empty(); }
    // 0 is the oldest sample held, size() - 1 the latest.
    const Sample &operator[](std::size_t index) const;
    const Sample &latest() const { return (*this)[size() - 1]; }
    // The samples pushed since the ring was made or cleared. Each sample has
    // a number, counted from 0 in the order pushed, that stays its own as
    // older ones leave.
    std::uint64_t pushed() const { return pushed_; }
    // The number of the oldest sample held.
    std::uint64_t firstHeld() const { return pushed_ - samples_.size(); }
    // The sample of that number; it must be held.
    const Sample &numbered(std::uint64_t number) const
    {
        return (*this)[static_cast<std::size_t>(number - firstHeld())];
    }

  private:
    std::size_t capacity_;
    std::vector<Sample> samples_;
    std::size_t oldest_ = 0; // where the oldest sample sits once the ring is full
    std::uint64_t pushed_ = 0;
};

} // namespace monitors
