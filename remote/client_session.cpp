#include "remote/client_session.h"

#include <QPointer>

#include "remote/connection_reset.h"
#include "remote/sweep_commands.h"
#include "src/link_thread.h"

namespace remote
{
namespace
{

// The most read from the connection at a time.
constexpr size_t kReadChunk = 64 * 1024;

size_t heldBytes(const LineAssembler::Piece &piece)
{
    return sizeof(LineAssembler::Piece) + piece.line.size();
}

} // namespace

ClientSession::ClientSession(int descriptor, std::shared_ptr<InstrumentStatus> status,
                             std::shared_ptr<const SettingsFolder> folder, const ClientLimits &limits,
                             Hooks hooks)
    : connection_(descriptor), processor_(std::move(status), std::move(folder)), limits_(limits),
      hooks_(std::move(hooks))
{
    connection_.setParent(this);
    idleTimer_.setObjectName("idle");
    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(limits_.idleTimeout);
    connect(&idleTimer_, &QTimer::timeout, this, &ClientSession::end);
    connection_.onReadable([this] { readLines(); });
    connection_.onDrained([this] { finishIfDone(); });
    connection_.watchInput(true);
    watchIdleness();
}

bool ClientSession::lineReady() const
{
    return !over_ && !awaitingLink_ && !lines_.empty();
}

void ClientSession::runNextLine()
{
    const LineAssembler::Piece piece = std::move(lines_.front());
    lines_.pop_front();
    pendingBytes_ -= heldBytes(piece);
    runLine(piece);
}

void ClientSession::lookAtConnection()
{
    if (!over_ && connection_.input() == ClientConnection::Input::Open &&
        connectionWasReset(connection_.descriptor()))
        end();
}

void ClientSession::resume()
{
    readLines();
    watchIdleness();
}

void ClientSession::readLines()
{
    bool lineEnded = false;
    while (!over_ && pendingBytes_ < limits_.maxPendingLineBytes) {
        const std::string bytes = connection_.read(kReadChunk);
        if (bytes.empty())
            break;
        for (LineAssembler::Piece &piece : assembler_.feed(bytes)) {
            queue(std::move(piece));
            lineEnded = true;
        }
    }
    if (over_)
        return;
    if (connection_.input() == ClientConnection::Input::Reset) {
        end();
        return;
    }
    if (connection_.input() == ClientConnection::Input::Ended)
        assembler_.clear();
    connection_.watchInput(pendingBytes_ < limits_.maxPendingLineBytes);
    if (lineEnded)
        watchIdleness();
    if (lineReady())
        hooks_.linesWaiting();
    finishIfDone();
}

void ClientSession::queue(LineAssembler::Piece piece)
{
    pendingBytes_ += heldBytes(piece);
    lines_.push_back(std::move(piece));
}

void ClientSession::runLine(const LineAssembler::Piece &piece)
{
    if (piece.overrun) {
        processor_.report(inputBufferOverrun());
        return;
    }
    const LineResult result = processor_.execute(piece.line);
    const bool waitsForLink = processor_.status().takeLinkBarrier();
    if (!result.answer)
        return;
    if (waitsForLink)
        answerOnceLinkSettled(*result.answer);
    else
        answer(*result.answer);
}

void ClientSession::answerOnceLinkSettled(const std::string &text)
{
    awaitingLink_ = true;
    watchIdleness();
    // A sweep is an operation still pending: *OPC? answers once it has ended.
    usblink::whenSettled([session = QPointer<ClientSession>(this), text] {
        whenSweepEnded([session, text] {
            if (!session || session->over_)
                return;
            session->awaitingLink_ = false;
            session->answer(text);
            session->watchIdleness();
            if (session->lineReady())
                session->hooks_.linesWaiting();
            session->finishIfDone();
        });
    });
}

// Sent at once, ahead of the repaint the change has asked for.
void ClientSession::answer(const std::string &text)
{
    if (over_)
        return;
    connection_.write(text + "\n");
    if (connection_.heldBytes() > limits_.maxHeldAnswerBytes)
        end();
}

// The idle time runs while none of the client's lines waits, nor an answer
// for the link or a sweep, from the last line run: bytes of a line not yet
// ended do not hold it off.
void ClientSession::watchIdleness()
{
    if (over_ || limits_.idleTimeout.count() == 0 || !lines_.empty() || awaitingLink_)
        idleTimer_.stop();
    else
        idleTimer_.start();
}

// Nothing more comes, every line has run and its answers have left (or have
// nowhere to go).
void ClientSession::finishIfDone()
{
    if (!over_ && connection_.input() != ClientConnection::Input::Open && lines_.empty() && !awaitingLink_ &&
        (connection_.heldBytes() == 0 || connection_.outputGone()))
        end();
}

void ClientSession::end()
{
    if (over_)
        return;
    over_ = true;
    idleTimer_.stop();
    std::deque<LineAssembler::Piece>().swap(lines_);
    pendingBytes_ = 0;
    assembler_.clear();
    connection_.close();
    hooks_.ended(this);
}

} // namespace remote
