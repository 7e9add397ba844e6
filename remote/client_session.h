// One client of the remote interface: its bytes cut into lines, and its
// lines run one at a time when the rotation (client_rotation.h) gives it its
// turn. Its lines are read while fewer than the limit's bytes of them wait
// (then reading pauses, and the sender waits on its connection).
//
// Every complete line received runs, in order, also after the client has
// closed its sending side (a one-shot "printf 'TAP1 0.3\n' | nc -N"); a
// line it began and never ended is dropped. Answers go out while its
// receiving side is open and are dropped once it is gone. The client is let
// go, and everything it held freed, once its input has ended and its lines
// have run and their answers left; at once when its connection is reset
// (its lines not yet run are dropped), when its unread answers pass the
// limit, or when it sends no complete line for the idle timeout.
#pragma once

#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "remote/client_connection.h"
#include "remote/client_limits.h"
#include "remote/command_processor.h"
#include "remote/line_assembler.h"
#include "remote/settings_folder.h"

namespace remote
{

class ClientSession : public QObject
{
  public:
    struct Hooks {
        std::function<void()> linesWaiting;         // a line is ready to run
        std::function<void(ClientSession *)> ended; // let go (once; delete the session later, not in it)
    };

    // Takes the connected descriptor over. The status is the instrument's,
    // shared with every other client.
    ClientSession(int descriptor, std::shared_ptr<InstrumentStatus> status,
                  std::shared_ptr<const SettingsFolder> folder, const ClientLimits &limits, Hooks hooks);

    // A line waits and nothing holds it back (an *OPC? answer waiting for the link).
    bool lineReady() const;
    void runNextLine();
    // Before a slice: a connection reset while its socket is not read is noticed.
    void lookAtConnection();
    // After a slice: reads on if it paused, and lets go of a client that is done.
    void resume();

    size_t heldAnswerBytes() const { return connection_.heldBytes(); }
    int descriptor() const { return connection_.descriptor(); }

  private:
    void readLines();
    void queue(LineAssembler::Piece piece);
    void runLine(const LineAssembler::Piece &piece);
    void answer(const std::string &text);
    void answerOnceLinkSettled(const std::string &text);
    void watchIdleness();
    void finishIfDone();
    void end();

    ClientConnection connection_;
    CommandProcessor processor_;
    ClientLimits limits_;
    Hooks hooks_;
    LineAssembler assembler_;
    std::deque<LineAssembler::Piece> lines_;
    size_t pendingBytes_ = 0;
    QTimer idleTimer_{this}; // named "idle"
    bool over_ = false;
    bool awaitingLink_ = false; // an *OPC? answer waits for the link; later lines wait behind it
};

} // namespace remote
