// The one seam between start-up and the operators beside the person: the
// macro items of the File menu, always, and the remote interface when the
// program was asked to listen. Both live until the object is destroyed.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace remote
{

class RemoteServer;

class OtherOperators
{
  public:
    OtherOperators();
    ~OtherOperators();
    OtherOperators(const OtherOperators &) = delete;
    OtherOperators &operator=(const OtherOperators &) = delete;

    // Listens on "[ADDRESS:]PORT" and says where on the standard error;
    // false, with the reason, when it cannot.
    bool listen(const std::string &address, std::string *problem);

  private:
    std::unique_ptr<RemoteServer> server_;
};

// Starts the macro menu and, given an address, the remote interface. On a
// failure to listen, prints why on the standard error and gives nothing.
std::unique_ptr<OtherOperators> startOtherOperators(const std::optional<std::string> &remoteAddress);

} // namespace remote
