// The chips' clock for tests that record waits instead of sleeping: it
// stands still until a recorded wait advances it, so a conversion that the
// program waited for is done and one it did not wait for is not.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include "platform/bus/bus_clock.h"

class FakeBusClock
{
  public:
    FakeBusClock()
    {
        bus::setClock([this] { return bus::Nanoseconds(nanoseconds_.load()); });
    }
    ~FakeBusClock() { bus::setClock({}); }
    FakeBusClock(const FakeBusClock &) = delete;
    FakeBusClock &operator=(const FakeBusClock &) = delete;

    void advance(double seconds) { nanoseconds_ += static_cast<int64_t>(seconds * 1e9); }
    void advance(std::chrono::nanoseconds time) { nanoseconds_ += time.count(); }

  private:
    std::atomic<int64_t> nanoseconds_{0};
};
