// The remote interface: a TCP server for plain-text SCPI lines, serving
// several clients at once (client_rotation.h says how their lines take
// turns, client_session.h how a client is served and when it is let go). A
// client beyond the limit is disconnected as it connects, sent nothing, and
// named in one line on the standard error.
//
// A client over the loopback must be of this program's user or root: the
// owner of its socket is looked up in the kernel's socket tables
// (socket_owner.h), and a client of another user, or one whose owner cannot
// be found, is disconnected at once, sent nothing, and named in one line on
// the standard error. Clients from other machines cannot be told apart by
// user: whoever reaches a port open beyond the loopback is served.
#pragma once

#include <QObject>
#include <memory>
#include <optional>
#include <string>

#include "remote/client_limits.h"
#include "remote/client_rotation.h"
#include "remote/descriptor_server.h"
#include "remote/listen_address.h"
#include "remote/settings_folder.h"

namespace remote
{

class RemoteServer : public QObject
{
  public:
    explicit RemoteServer(ClientLimits limits = {},
                          std::shared_ptr<const SettingsFolder> folder = SettingsFolder::workingDirectory());

    // False, with the reason, when the address cannot be listened on. The
    // IPv6 any-address (::) listens on IPv4 as well.
    bool listen(const ListenAddress &address, std::string *problem);
    // The port listened on (the one the system chose when asked for 0).
    uint16_t port() const;
    // Whether only this machine can reach the interface.
    bool loopbackOnly() const;
    // Loopback clients of any user are served from now on.
    void acceptEveryUser() { everyUser_ = true; }

    const ClientRotation &clients() const { return rotation_; }

  private:
    void accept(int descriptor);
    std::optional<std::string> refusalOf(int descriptor) const;

    DescriptorServer server_;
    ClientLimits limits_;
    ClientRotation rotation_; // a child of the server
    bool everyUser_ = false;
};

} // namespace remote
