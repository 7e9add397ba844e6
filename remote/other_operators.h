// The one seam between start-up and the operators beside the person: the
// macro items of the File menu, always, and the remote interface when the
// program was asked to listen. Both live until the object is destroyed.
#pragma once

#include <memory>
#include <string>

#include "src/app/program_options.h"

namespace remote
{

class RemoteServer;
class DnsSdAnnouncer;

class OtherOperators
{
  public:
    OtherOperators();
    ~OtherOperators();
    OtherOperators(const OtherOperators &) = delete;
    OtherOperators &operator=(const OtherOperators &) = delete;

    // Listens on options.remote, "[ADDRESS:]PORT", with the settings folder,
    // idle time and number of clients of the options, and says where on the
    // standard error (with a warning when other machines can reach it);
    // false, with the reason, when it cannot. A port other machines can reach
    // is announced on the network unless the options say not to.
    bool listen(const ProgramOptions &options, std::string *problem);

  private:
    std::unique_ptr<RemoteServer> server_;
    std::unique_ptr<DnsSdAnnouncer> announcer_;
};

// Starts the macro menu and, when the options give an address, the remote
// interface. On a failure to listen, prints why on the standard error and
// gives nothing.
std::unique_ptr<OtherOperators> startOtherOperators(const ProgramOptions &options);

} // namespace remote
