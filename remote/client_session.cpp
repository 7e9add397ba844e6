#include "remote/client_session.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpSocket>

#include "remote/peer_departure.h"
#include "remote/sweep_commands.h"
#include "src/link_thread.h"
#include "ui/toolkit.h"

namespace remote
{
namespace
{

// The most the socket buffers, and so the most read from it at a time.
constexpr qint64 kReadChunk = 64 * 1024;

size_t heldBytes(const LineAssembler::Piece &piece)
{
    return sizeof(LineAssembler::Piece) + piece.line.size();
}

} // namespace

ClientSession::ClientSession(QTcpSocket *socket, std::shared_ptr<const SettingsFolder> folder,
                             const ClientLimits &limits, std::function<void()> ended)
    : socket_(socket), processor_(std::move(folder)), limits_(limits), ended_(std::move(ended))
{
    socket_->setParent(this);
    socket_->setReadBufferSize(kReadChunk);
    sliceTimer_.setSingleShot(true);
    sliceTimer_.setInterval(0);
    idleTimer_.setObjectName("idle");
    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(limits_.idleTimeout);
    connect(&sliceTimer_, &QTimer::timeout, this, [session = QPointer<ClientSession>(this)] {
        ui::runBetweenEvents([session] {
            if (session)
                session->runSlice();
        });
    });
    connect(&idleTimer_, &QTimer::timeout, this, &ClientSession::end);
    connect(socket_, &QTcpSocket::readyRead, this, &ClientSession::readLines);
    connect(socket_, &QTcpSocket::disconnected, this, &ClientSession::end);
    watchIdleness();
}

ClientSession::~ClientSession()
{
    socket_->disconnect(this);
    socket_->abort();
}

void ClientSession::noticeDeparture()
{
    if (!over_)
        socket_->waitForReadyRead(0);
}

void ClientSession::readLines()
{
    bool lineEnded = false;
    while (!over_ && !awaitingBacklog_ && pendingBytes_ < limits_.maxPendingLineBytes &&
           socket_->bytesAvailable() > 0) {
        const QByteArray bytes = socket_->readAll();
        for (LineAssembler::Piece &piece :
             assembler_.feed(std::string_view(bytes.constData(), bytes.size()))) {
            queue(std::move(piece));
            lineEnded = true;
        }
    }
    if (lineEnded)
        watchIdleness();
    scheduleSlice();
}

void ClientSession::queue(LineAssembler::Piece piece)
{
    pendingBytes_ += heldBytes(piece);
    lines_.push_back(std::move(piece));
}

void ClientSession::scheduleSlice()
{
    if (over_ || sliceDue_ || awaitingLink_ || awaitingBacklog_ || lines_.empty())
        return;
    sliceDue_ = true;
    sliceTimer_.start();
}

// At least one line runs, so that a slow line still makes progress. A
// client that has left is noticed here even while its socket is not read.
void ClientSession::runSlice()
{
    sliceDue_ = false;
    if (peerHasLeft(socket_->socketDescriptor())) {
        end();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    const qint64 sliceNs = std::chrono::nanoseconds(limits_.slice).count();
    while (!over_ && !awaitingLink_ && !lines_.empty()) {
        if (usblink::backlogOverBound()) {
            waitForLinkToCatchUp();
            break;
        }
        const LineAssembler::Piece piece = std::move(lines_.front());
        lines_.pop_front();
        pendingBytes_ -= heldBytes(piece);
        runLine(piece);
        if (clock.nsecsElapsed() >= sliceNs)
            break;
    }
    readLines();
    watchIdleness();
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
            if (!session)
                return;
            session->awaitingLink_ = false;
            session->answer(text);
            session->watchIdleness();
            session->scheduleSlice();
        });
    });
}

// The link is more than its bound behind the panel: the client's next line,
// and the reading of its input, wait until it has caught up.
void ClientSession::waitForLinkToCatchUp()
{
    awaitingBacklog_ = true;
    usblink::whenBacklogWithinBound([session = QPointer<ClientSession>(this)] {
        if (!session)
            return;
        session->awaitingBacklog_ = false;
        session->readLines();
    });
}

// Sent at once, ahead of the repaint the change has asked for.
void ClientSession::answer(const std::string &text)
{
    if (over_)
        return;
    socket_->write(QByteArray::fromStdString(text + "\n"));
    socket_->flush();
    if (static_cast<size_t>(socket_->bytesToWrite()) > limits_.maxHeldAnswerBytes)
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

void ClientSession::end()
{
    if (over_)
        return;
    over_ = true;
    sliceTimer_.stop();
    idleTimer_.stop();
    std::deque<LineAssembler::Piece>().swap(lines_);
    pendingBytes_ = 0;
    assembler_.clear();
    socket_->disconnect(this);
    socket_->abort();
    ended_();
}

} // namespace remote
