#include "remote/other_operators.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "remote/dns_sd_announcer.h"
#include "remote/listen_address.h"
#include "remote/macro_menu.h"
#include "remote/remote_server.h"

namespace remote
{
namespace
{

std::string realFolder(const std::string &folder)
{
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(folder, error);
    return error ? folder : real.string();
}

} // namespace

OtherOperators::OtherOperators()
{
    installMacroMenu();
}

OtherOperators::~OtherOperators()
{
    removeMacroMenu();
}

bool OtherOperators::listen(const ProgramOptions &options, std::string *problem)
{
    const auto where = parseListenAddress(*options.remote);
    if (!where) {
        *problem = "expected [ADDRESS:]PORT, got " + *options.remote;
        return false;
    }
    int failure = 0;
    auto folder = SettingsFolder::open(options.remoteFiles, &failure);
    if (!folder) {
        *problem = "no folder for settings files at " + options.remoteFiles + ": " + std::strerror(failure);
        return false;
    }
    ClientLimits limits;
    limits.idleTimeout = std::chrono::seconds(options.remoteIdleSeconds);
    limits.maxClients = static_cast<size_t>(options.remoteClients);
    server_ = std::make_unique<RemoteServer>(limits, std::move(folder));
    if (!server_->listen(*where, problem))
        return false;
    const unsigned port = server_->port();
    std::fprintf(stderr, "vorx-control: remote control on %s port %u\n", where->host.c_str(), port);
    if (options.remoteAnyUser) {
        server_->acceptEveryUser();
        std::fprintf(
            stderr,
            "vorx-control: warning: every user of this machine may control the board through port %u\n",
            port);
    }
    if (!server_->loopbackOnly())
        std::fprintf(
            stderr,
            "vorx-control: warning: port %u is open to other machines: whoever reaches it controls the "
            "board and can read and write the settings files in %s\n",
            port, realFolder(options.remoteFiles).c_str());
    std::fflush(stderr);
    if (!server_->loopbackOnly() && options.announce)
        announcer_ = std::make_unique<DnsSdAnnouncer>(announcedPortOf(where->host, port), instrumentIdentity);
    return true;
}

std::unique_ptr<OtherOperators> startOtherOperators(const ProgramOptions &options)
{
    auto operators = std::make_unique<OtherOperators>();
    std::string problem;
    if (options.remote && !operators->listen(options, &problem)) {
        std::fprintf(stderr, "vorx-control: cannot listen for remote control: %s\n", problem.c_str());
        return nullptr;
    }
    return operators;
}

} // namespace remote
