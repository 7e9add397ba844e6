// The clients of the remote interface served at once, and the one queue of
// turns their lines run in: on the user-interface thread, in slices of a few
// milliseconds started from the event loop (so that the person, the timers
// and a newcomer keep their turn), one line of each client in turn, so that
// no client waits behind another's pipeline. Each line runs whole before the
// next. While a popup is open no slice runs; while the link is more than its
// bound behind (link_thread.h), no line runs.
//
// The clients share the instrument's status and error queue; each has its
// own answers and its own *OPC?.
#pragma once

#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "remote/client_limits.h"
#include "remote/client_session.h"
#include "remote/instrument_status.h"
#include "remote/settings_folder.h"

namespace remote
{

class ClientRotation : public QObject
{
  public:
    // countChanged is told the number of clients whenever it changes; the
    // status is the one the clients share.
    ClientRotation(ClientLimits limits, std::shared_ptr<const SettingsFolder> folder,
                   std::function<void(size_t)> countChanged,
                   std::shared_ptr<InstrumentStatus> status = std::make_shared<InstrumentStatus>());

    // Serves the connected descriptor as one more client.
    void serve(int descriptor);
    size_t count() const { return sessions_.size(); }
    // The clients served, the next in turn first.
    std::vector<const ClientSession *> sessions() const { return {sessions_.begin(), sessions_.end()}; }

  private:
    void scheduleSlice();
    void runSlice();
    bool anyLineReady() const;
    ClientSession *nextReady();
    void waitForLinkToCatchUp();
    void forget(ClientSession *session);

    ClientLimits limits_;
    std::shared_ptr<const SettingsFolder> folder_;
    std::function<void(size_t)> countChanged_;
    std::shared_ptr<InstrumentStatus> status_;
    std::deque<ClientSession *> sessions_; // children of the rotation, the next turn first
    QTimer sliceTimer_;
    bool sliceDue_ = false;        // the slice timer runs, or a popup holds the slice back
    bool awaitingBacklog_ = false; // the link is too far behind for the next line
};

} // namespace remote
