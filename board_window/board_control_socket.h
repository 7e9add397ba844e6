// The virtual board's control socket: a Unix-domain socket on which a script
// pulls and plugs the board's cable, cuts a write short and reads what the
// board's chips hold (board_control_commands.h lists the commands). It runs
// on the user-interface thread's event loop and lets the program's link
// finish what the program handed it first (kLinkSettleBound at most, through
// the function it is given), so a command falls between two of the program's
// jobs, never inside one, and sees all the program sent before it.
//
// Clients are bounded: at most kMaxClients at once (a further one is told so
// and disconnected), lines of at most kMaxLineLength bytes (a longer one is
// answered with an error and its client disconnected), and a client that
// sends nothing for kIdleTimeoutMs is disconnected.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <string>

#include "board_window/board_control_commands.h"
#include "platform/virtual_board/control_protocol.h"

class QLocalSocket;

namespace board_window
{

class BoardControlSocket : public QObject
{
  public:
    static constexpr qint64 kMaxLineLength = vboard::kMaxControlLineLength; // bytes before the line feed
    static constexpr int kMaxClients = 4;
    static constexpr int kIdleTimeoutMs = 60000;
    static constexpr std::chrono::milliseconds kLinkSettleBound{
        2000}; // the longest a command waits for the link

    using SettleLink = std::function<bool(std::chrono::milliseconds bound)>;

    // settleLink, when given, runs before each command.
    explicit BoardControlSocket(SettleLink settleLink);

    // Listens at path, replacing a socket file left there; false, with the
    // reason, when it cannot.
    bool listen(const QString &path, QString *problem);

  private:
    void acceptClients();
    void serve(QLocalSocket *client);
    int clientsConnected() const;
    static void answer(QLocalSocket *client, const std::string &text);
    static void disconnectWith(QLocalSocket *client, const std::string &text);

    QLocalServer server_;
    SettleLink settleLink_;
    BoardControlCommands commands_;
};

} // namespace board_window

// Listens on a control socket at path, when the path is not empty and no
// socket is listening yet, until the event loop ends. A path that cannot be
// listened on is reported in one line on the standard error; the program
// runs on without it.
void startBoardControlSocket(const std::string &path,
                             const board_window::BoardControlSocket::SettleLink &settleLink);
