#include "remote/client_connection.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace remote
{

ClientConnection::ClientConnection(int descriptor)
    : descriptor_(descriptor), reading_(descriptor, QSocketNotifier::Read),
      writing_(descriptor, QSocketNotifier::Write)
{
    ::fcntl(descriptor_, F_SETFL, ::fcntl(descriptor_, F_GETFL) | O_NONBLOCK);
    reading_.setEnabled(false);
    writing_.setEnabled(false);
    connect(&reading_, &QSocketNotifier::activated, this, [this] {
        if (readable_)
            readable_();
    });
    connect(&writing_, &QSocketNotifier::activated, this, &ClientConnection::send);
}

ClientConnection::~ClientConnection()
{
    close();
}

void ClientConnection::watchInput(bool watched)
{
    reading_.setEnabled(watched && input_ == Input::Open && descriptor_ >= 0);
}

std::string ClientConnection::read(size_t most)
{
    if (input_ != Input::Open || descriptor_ < 0)
        return {};
    std::string bytes(most, '\0');
    for (;;) {
        const ssize_t got = ::recv(descriptor_, bytes.data(), most, MSG_DONTWAIT);
        if (got > 0) {
            bytes.resize(static_cast<size_t>(got));
            return bytes;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return {};
        input_ = got == 0 ? Input::Ended : Input::Reset;
        reading_.setEnabled(false);
        if (input_ == Input::Reset)
            dropOutput();
        return {};
    }
}

void ClientConnection::write(std::string_view bytes)
{
    if (outputGone_)
        return;
    output_.append(bytes);
    send();
}

void ClientConnection::send()
{
    while (!outputGone_ && heldBytes() > 0) {
        const ssize_t taken =
            ::send(descriptor_, output_.data() + sent_, heldBytes(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (taken < 0 && errno == EINTR)
            continue;
        if (taken < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            keepOnlyUnsent();
            writing_.setEnabled(true);
            return;
        }
        if (taken < 0) {
            dropOutput();
            break;
        }
        sent_ += static_cast<size_t>(taken);
    }
    output_.clear();
    sent_ = 0;
    writing_.setEnabled(false);
    if (drained_)
        drained_();
}

// What has been sent is let go once it is more than what has not, so that a
// client reading slowly holds no more than twice its unread answers.
void ClientConnection::keepOnlyUnsent()
{
    if (sent_ <= heldBytes())
        return;
    output_.erase(0, sent_);
    sent_ = 0;
}

// The client's receiving side is gone (or the connection with it): nothing
// written can reach it any more.
void ClientConnection::dropOutput()
{
    outputGone_ = true;
    std::string().swap(output_);
    sent_ = 0;
    writing_.setEnabled(false);
}

void ClientConnection::close()
{
    if (descriptor_ < 0)
        return;
    reading_.setEnabled(false);
    writing_.setEnabled(false);
    ::close(descriptor_);
    descriptor_ = -1;
    dropOutput();
}

} // namespace remote
