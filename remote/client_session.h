// One connected client of the remote interface. Its lines are read while
// fewer than the limit's bytes of them wait (then reading pauses, and the
// sender waits on its connection), and run on the user-interface thread in
// slices of a few milliseconds from the event loop, so that the person, the
// timers and a newcomer keep their turn; while a popup is open no slice
// runs. While the link is more than its bound behind (link_thread.h), no
// line runs and nothing more is read: the input waits in the kernel. The
// client is let go, and everything it held freed, when it goes away (its
// lines not yet run are dropped), when its unread answers pass the limit, or
// when it sends no complete line for the idle timeout; it is then sent
// nothing more.
#pragma once

#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "remote/client_limits.h"
#include "remote/command_processor.h"
#include "remote/line_assembler.h"
#include "remote/settings_folder.h"

class QTcpSocket;

namespace remote
{

class ClientSession : public QObject
{
  public:
    // Takes the socket over; ended is called once, when the client is let go
    // (the session may then be deleted later, never from within ended).
    ClientSession(QTcpSocket *socket, std::shared_ptr<const SettingsFolder> folder,
                  const ClientLimits &limits, std::function<void()> ended);
    ~ClientSession() override;

    // A client that has closed its end is noticed now, without waiting.
    void noticeDeparture();

  private:
    void readLines();
    void queue(LineAssembler::Piece piece);
    void scheduleSlice();
    void runSlice();
    void runLine(const LineAssembler::Piece &piece);
    void answer(const std::string &text);
    void answerOnceLinkSettled(const std::string &text);
    void waitForLinkToCatchUp();
    void watchIdleness();
    void end();

    QTcpSocket *socket_; // a child of the session
    CommandProcessor processor_;
    ClientLimits limits_;
    std::function<void()> ended_;
    LineAssembler assembler_;
    std::deque<LineAssembler::Piece> lines_;
    size_t pendingBytes_ = 0;
    QTimer sliceTimer_;
    QTimer idleTimer_{this}; // named "idle"
    bool sliceDue_ = false;  // the slice timer runs, or a popup holds the slice back
    bool over_ = false;
    bool awaitingLink_ = false;    // an *OPC? answer waits for the link; later lines wait behind it
    bool awaitingBacklog_ = false; // the link is too far behind for the next line
};

} // namespace remote
