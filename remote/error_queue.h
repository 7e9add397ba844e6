// The SCPI error queue: first in, first out, sixteen entries; when it is
// full the newest entry becomes -350 "Queue overflow".
#pragma once

#include <deque>

#include "remote/scpi_error.h"

namespace remote
{

class ErrorQueue
{
  public:
    static constexpr size_t kCapacity = 16;

    // False when the queue was full and the newest entry became -350.
    bool push(const ScpiError &error);
    // The oldest entry, removed; 0,"No error" when empty.
    ScpiError next();
    size_t count() const { return errors_.size(); }
    void clear() { errors_.clear(); }

  private:
    std::deque<ScpiError> errors_;
};

} // namespace remote
