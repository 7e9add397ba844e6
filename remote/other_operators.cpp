#include "remote/other_operators.h"

#include <cstdio>

#include "remote/listen_address.h"
#include "remote/macro_menu.h"
#include "remote/remote_server.h"

namespace remote
{

OtherOperators::OtherOperators()
{
    installMacroMenu();
}

OtherOperators::~OtherOperators()
{
    removeMacroMenu();
}

bool OtherOperators::listen(const std::string &address, std::string *problem)
{
    const auto where = parseListenAddress(address);
    if (!where) {
        *problem = "expected [ADDRESS:]PORT, got " + address;
        return false;
    }
    server_ = std::make_unique<RemoteServer>();
    if (!server_->listen(*where, problem))
        return false;
    std::fprintf(stderr, "vorx-control: remote control on %s port %u\n", where->host.c_str(),
                 static_cast<unsigned>(server_->port()));
    std::fflush(stderr);
    return true;
}

std::unique_ptr<OtherOperators> startOtherOperators(const std::optional<std::string> &remoteAddress)
{
    auto operators = std::make_unique<OtherOperators>();
    std::string problem;
    if (remoteAddress && !operators->listen(*remoteAddress, &problem)) {
        std::fprintf(stderr, "vorx-control: cannot listen for remote control: %s\n", problem.c_str());
        return nullptr;
    }
    return operators;
}

} // namespace remote
