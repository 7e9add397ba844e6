#include "tests/usb_emulation/control_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/virtual_board/control_protocol.h"

namespace usbemu
{
namespace
{

constexpr int kBacklog = 8;
constexpr size_t kReadSize = 512;

sockaddr_un addressOf(const std::string &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path)
        throw std::runtime_error("control socket path empty or too long: " + path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

// A socket file left by a server that has gone (nobody accepts on it) is removed.
void removeStaleSocket(const std::string &path, const sockaddr_un &address)
{
    struct stat status {
    };
    if (::lstat(path.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode))
        return;
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool refused =
        ::connect(probe, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 &&
        errno == ECONNREFUSED;
    ::close(probe);
    if (refused)
        ::unlink(path.c_str());
}

bool sendLine(int fd, const std::string &line)
{
    const std::string text = line + "\n";
    size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

ControlSocket::ControlSocket(std::string path) : path_(std::move(path))
{
    const sockaddr_un address = addressOf(path_);
    removeStaleSocket(path_, address);
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener_ < 0 ||
        ::bind(listener_, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(listener_, kBacklog) != 0) {
        const std::string reason = std::strerror(errno);
        if (listener_ >= 0)
            ::close(listener_);
        throw std::runtime_error("cannot listen at " + path_ + ": " + reason);
    }
}

ControlSocket::~ControlSocket()
{
    for (const Client &client : clients_)
        ::close(client.fd);
    ::close(listener_);
    ::unlink(path_.c_str());
}

void ControlSocket::serve(std::chrono::milliseconds timeout, const Answer &answer)
{
    std::vector<pollfd> watched{{listener_, POLLIN, 0}};
    for (const Client &client : clients_)
        watched.push_back({client.fd, POLLIN, 0});
    if (::poll(watched.data(), watched.size(), static_cast<int>(timeout.count())) <= 0)
        return; // nothing arrived, or a signal came first
    std::vector<Client> kept;
    for (size_t i = 0; i < clients_.size(); ++i) {
        if (!watched[i + 1].revents || receive(clients_[i], answer))
            kept.push_back(std::move(clients_[i]));
        else
            ::close(clients_[i].fd);
    }
    clients_ = std::move(kept);
    if (watched[0].revents & POLLIN)
        accept();
}

void ControlSocket::accept()
{
    for (;;) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        clients_.push_back(Client{fd, {}});
    }
}

// Reads what the client sent and answers its complete lines; false once the
// client has gone.
bool ControlSocket::receive(Client &client, const Answer &answer)
{
    char bytes[kReadSize];
    for (;;) {
        const ssize_t n = ::read(client.fd, bytes, sizeof bytes);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        if (n <= 0)
            return false;
        client.pending.append(bytes, static_cast<size_t>(n));
        for (size_t end; (end = client.pending.find('\n')) != std::string::npos;) {
            std::string line = client.pending.substr(0, end);
            client.pending.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!sendLine(client.fd, answer(line)))
                return false;
        }
        if (client.pending.size() > vboard::kMaxControlLineLength) {
            sendLine(client.fd, vboard::kLineTooLong);
            return false;
        }
    }
}

} // namespace usbemu
