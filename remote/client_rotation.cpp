#include "remote/client_rotation.h"

#include <QElapsedTimer>
#include <QPointer>
#include <algorithm>

#include "src/link_thread.h"
#include "ui/toolkit.h"

namespace remote
{

ClientRotation::ClientRotation(ClientLimits limits, std::shared_ptr<const SettingsFolder> folder,
                               std::function<void(size_t)> countChanged,
                               std::shared_ptr<InstrumentStatus> status)
    : limits_(limits), folder_(std::move(folder)), countChanged_(std::move(countChanged)),
      status_(std::move(status))
{
    sliceTimer_.setSingleShot(true);
    sliceTimer_.setInterval(0);
    connect(&sliceTimer_, &QTimer::timeout, this, [rotation = QPointer<ClientRotation>(this)] {
        ui::runBetweenEvents([rotation] {
            if (rotation)
                rotation->runSlice();
        });
    });
}

void ClientRotation::serve(int descriptor)
{
    auto *session =
        new ClientSession(descriptor, status_, folder_, limits_,
                          {[this] { scheduleSlice(); }, [this](ClientSession *gone) { forget(gone); }});
    session->setParent(this);
    sessions_.push_back(session);
    countChanged_(sessions_.size());
}

void ClientRotation::scheduleSlice()
{
    if (sliceDue_ || awaitingBacklog_ || !anyLineReady())
        return;
    sliceDue_ = true;
    sliceTimer_.start();
}

// At least one line runs, so that a slow line still makes progress. What
// the slice's lines change is drawn once, as it ends.
void ClientRotation::runSlice()
{
    sliceDue_ = false;
    const ui::RedrawBatch drawnAtTheEnd;
    const std::vector<ClientSession *> present(sessions_.begin(), sessions_.end());
    for (ClientSession *session : present)
        session->lookAtConnection();
    QElapsedTimer clock;
    clock.start();
    const qint64 sliceNs = std::chrono::nanoseconds(limits_.slice).count();
    while (anyLineReady()) {
        if (usblink::backlogOverBound()) {
            waitForLinkToCatchUp();
            break;
        }
        nextReady()->runNextLine();
        if (clock.nsecsElapsed() >= sliceNs)
            break;
    }
    const std::vector<ClientSession *> left(sessions_.begin(), sessions_.end());
    for (ClientSession *session : left)
        session->resume();
    scheduleSlice();
}

bool ClientRotation::anyLineReady() const
{
    return std::any_of(sessions_.begin(), sessions_.end(),
                       [](const ClientSession *session) { return session->lineReady(); });
}

// The first client in turn with a line ready; it then goes to the back.
ClientSession *ClientRotation::nextReady()
{
    const auto ready = std::find_if(sessions_.begin(), sessions_.end(),
                                    [](const ClientSession *session) { return session->lineReady(); });
    ClientSession *session = *ready;
    sessions_.erase(ready);
    sessions_.push_back(session);
    return session;
}

// The link is more than its bound behind the panel: the next line waits
// until it has caught up.
void ClientRotation::waitForLinkToCatchUp()
{
    awaitingBacklog_ = true;
    usblink::whenBacklogWithinBound([rotation = QPointer<ClientRotation>(this)] {
        if (!rotation)
            return;
        rotation->awaitingBacklog_ = false;
        rotation->scheduleSlice();
    });
}

void ClientRotation::forget(ClientSession *session)
{
    std::erase(sessions_, session);
    session->deleteLater();
    countChanged_(sessions_.size());
}

} // namespace remote
