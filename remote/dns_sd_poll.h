// Avahi's client library on the Qt event loop: an AvahiPoll whose watches are
// QSocketNotifiers and whose timeouts are single-shot QTimers, all on the
// thread the poll is made on. A watch or timeout may be changed or freed from
// its own callback, as Avahi's interface allows.
#pragma once

#include <avahi-common/watch.h>

namespace remote
{

class DnsSdPoll
{
  public:
    DnsSdPoll();
    DnsSdPoll(const DnsSdPoll &) = delete;
    DnsSdPoll &operator=(const DnsSdPoll &) = delete;

    const AvahiPoll *api() const { return &api_; }

  private:
    AvahiPoll api_;
};

} // namespace remote
