// The remote interface: a TCP server for plain-text SCPI lines, one client
// at a time. A client that connects while another is served is told so in
// one line and disconnected; the first keeps control. Every line runs on
// the user-interface thread between events, after any open popup closes;
// a line begun but not ended when its client goes away is dropped.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <deque>
#include <memory>
#include <string>

#include "remote/command_processor.h"
#include "remote/line_assembler.h"
#include "remote/listen_address.h"

class QTcpSocket;

namespace remote
{

class RemoteServer : public QObject
{
  public:
    RemoteServer();
    ~RemoteServer() override;

    // False, with the reason, when the address cannot be listened on.
    bool listen(const ListenAddress &address, std::string *problem);
    // The port listened on (the one the system chose when asked for 0).
    uint16_t port() const;

  private:
    void acceptClients();
    void noticeDepartedClient();
    void refuse(QTcpSocket *socket);
    void readClient();
    void scheduleLines();
    void runLines();
    void dropClient();

    // A line waiting for its turn, with the client it came from; a client
    // that has gone away gets no answer, but its complete lines still run.
    struct PendingLine {
        LineAssembler::Piece piece;
        std::shared_ptr<CommandProcessor> processor;
        QPointer<QTcpSocket> client;
    };

    QTcpServer server_;
    QPointer<QTcpSocket> client_;
    std::shared_ptr<CommandProcessor> processor_; // a fresh one, with an empty error queue, per client
    LineAssembler assembler_;
    std::deque<PendingLine> lines_;
    bool scheduled_ = false;
};

} // namespace remote
