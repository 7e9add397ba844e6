// One client's TCP connection, each direction on its own: bytes come in
// until the client ends its sending side or the connection is reset, and
// bytes go out while the client's receiving side is open. A client that
// closes only its sending side (a half-close, as "nc -N" and socat do at the
// end of their input) still reads what is sent to it; once its receiving
// side is gone too, what is written is dropped. Qt's sockets close both ways
// at the first end of input, so the descriptor is driven directly.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <string>
#include <string_view>

namespace remote
{

class ClientConnection : public QObject
{
  public:
    enum class Input {
        Open,  // the client may send more
        Ended, // the client closed its sending side: nothing more comes
        Reset, // the connection was aborted: nothing more comes or goes
    };

    // Takes the connected descriptor over; it is made non-blocking.
    explicit ClientConnection(int descriptor);
    ~ClientConnection() override;
    ClientConnection(const ClientConnection &) = delete;
    ClientConnection &operator=(const ClientConnection &) = delete;

    // Called whenever bytes (or the end of input) can be read, while watched.
    void onReadable(std::function<void()> readable) { readable_ = std::move(readable); }
    void watchInput(bool watched);
    // What has arrived, at most `most` bytes; empty when nothing has (look at
    // input() then).
    std::string read(size_t most);
    Input input() const { return input_; }

    // Queues the bytes and sends what the connection takes now; the rest goes
    // as the client reads. Dropped once the client's receiving side is gone.
    void write(std::string_view bytes);
    // Bytes written and not yet taken by the connection.
    size_t heldBytes() const { return output_.size() - sent_; }
    bool outputGone() const { return outputGone_; }
    // Called when the last held byte has been taken, or the output is gone.
    void onDrained(std::function<void()> drained) { drained_ = std::move(drained); }

    // Closes both directions now; nothing more is read or written.
    void close();
    int descriptor() const { return descriptor_; }

  private:
    void send();
    void keepOnlyUnsent();
    void dropOutput();

    int descriptor_;
    QSocketNotifier reading_;
    QSocketNotifier writing_;
    std::function<void()> readable_;
    std::function<void()> drained_;
    Input input_ = Input::Open;
    std::string output_;
    size_t sent_ = 0; // bytes at the front of output_ already taken
    bool outputGone_ = false;
};

} // namespace remote
