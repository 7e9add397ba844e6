// A Unix-domain stream socket that takes command lines from any number of
// clients and answers each line with one reply line. Served from the
// caller's loop: nothing runs between calls of serve(). The socket file is
// removed when the server ends.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace usbemu
{

class ControlSocket
{
  public:
    using Answer = std::function<std::string(const std::string &line)>;

    // Listens at `path`, taking the place of a socket nobody listens at any
    // more; throws std::runtime_error when it cannot.
    explicit ControlSocket(std::string path);
    ~ControlSocket();
    ControlSocket(const ControlSocket &) = delete;
    ControlSocket &operator=(const ControlSocket &) = delete;

    // Waits up to `timeout` for newcomers and lines, and answers every
    // complete line that has arrived.
    void serve(std::chrono::milliseconds timeout, const Answer &answer);

  private:
    struct Client {
        int fd;
        std::string pending; // received bytes not yet ending a line
    };

    void accept();
    bool receive(Client &client, const Answer &answer);

    std::string path_;
    int listener_ = -1;
    std::vector<Client> clients_;
};

} // namespace usbemu
