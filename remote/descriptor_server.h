// A TCP server that hands each accepted connection over as its bare
// descriptor, so that the connection's two directions can be driven apart
// (client_connection.h); the taker owns and closes it.
#pragma once

#include <QTcpServer>
#include <functional>
#include <utility>

namespace remote
{

class DescriptorServer : public QTcpServer
{
  public:
    explicit DescriptorServer(std::function<void(int)> accepted) : accepted_(std::move(accepted)) {}

  protected:
    void incomingConnection(qintptr descriptor) override { accepted_(static_cast<int>(descriptor)); }

  private:
    std::function<void(int)> accepted_;
};

} // namespace remote
