#pragma once

#include "base/services/OwnedWork.h"

#include "model/AuditLog.h"
#include "model/DesktopSection.h"
#include "model/FeatureFlag.h"
#include "model/ToastMessage.h"
#include "model/UnixSocket.h"
#include "network/NetworkHistoryStore.h"
#include "network/NetworkUsageScanner.h"
#include "network/ReverseDNS.h"
#include "network/SocketListing.h"
#include "network/services/NetworkServicing.h"
#include "processes/AppUsageGathering.h"
#include "platform/CommandRunner.h"
#include "processes/SafeTermination.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace vantry {

class FanDaemon;
class NetworkTabState;
class ProcessState;

// What the network service is built from; the app delegate fills it.
struct NetworkServiceParts {
    NetworkTabState* network = nullptr;  // required
    ProcessState* process = nullptr;     // its latest scan, copied at each refresh
    std::shared_ptr<AuditLog> audit;     // held; nothing here records into it
    std::shared_ptr<NetworkUsageScanner> scanner;  // required
    std::shared_ptr<NetworkHistoryStore> history;
    std::shared_ptr<ReverseDNS> reverseDNS;
    // The helper's connection listing; the app passes none.
    FanDaemon* fanDaemon = nullptr;
    // The desktop application of a process (decision 13); main thread.
    ProcessAppLookup desktopApp;

    // The polling gate's readings of the model.
    std::function<bool()> dashboardVisible;
    std::function<DesktopSection()> desktopSection;
    std::function<std::set<FeatureFlag>()> features;

    // VantryModel.showToast.
    std::function<void(const std::string& text, ToastStyle style, std::optional<std::string> icon)> showToast;
    // Ends processes (terminatePids); blocking, off the main thread.
    std::function<TerminationResult(const std::vector<ProcessToken>&, bool force, double grace)> terminate =
        terminatePids;
    // The wall clock of usage scans.
    std::function<Date()> now = [] { return std::chrono::system_clock::now(); };
    std::string procRoot = "/proc";
    // The kernel's dump of TCP sockets; the /proc tables when it answers nothing.
    TcpSocketReader tcpSockets = readTcpSocketEntries;
};

// Keeps the network state current while the network is on screen: the
// socket refresh (the user's TCP and Unix sockets from the kernel's tables,
// host names of the remote addresses) and the usage refresh (per-app rates,
// recorded into the traffic history and a 60-value rate series per app).
// Each refresh sets its busy flag in the state before it starts and clears
// it last, so a tick that finds it set does nothing. The slow work runs on
// the background lane; results are published on the main thread, where the
// service lives. A result that arrives after the service is gone is dropped.
class NetworkService : public QObject, public NetworkServicing {
    Q_OBJECT
public:
    explicit NetworkService(NetworkServiceParts parts, QObject* parent = nullptr);

    // The gate of both polling jobs: the main window is on screen and shows
    // the network page, or the overview while the network page is switched off.
    bool shouldPoll() const;
    // The socket job's gate: as above, and also while the main window shows
    // the Tools page, whose ports tool lists what listens (the kernel tells
    // of no new listener, so it is read at the job's interval).
    bool shouldListSockets() const;

    void refreshSockets() override;
    // The socket job's reading: as refreshSockets, but once the helper has
    // refused a listing that asks for an administrator, it is not asked
    // again until a person opens or rescans the page, so a dismissed prompt
    // does not come back at every interval.
    void refreshSocketsOnInterval();
    void refreshUsage() override;
    void closePort(NetworkSocket socket) override;

    static constexpr std::size_t kUsageHistoryKeep = 60;

signals:
    // A socket refresh or a usage refresh has published (tests wait on these).
    void socketsPublished();
    void usagePublished();
    void portCloseFinished();

private:
    struct SocketListing {
        std::vector<NetworkSocket> sockets;
        std::vector<UnixSocket> unixSockets;
        bool asBefore = false;  // `sockets` are the last listing's
    };
    void startSocketListing(bool askHelper);
    static QCoro::Task<> runSockets(QPointer<NetworkService> self, std::shared_ptr<const ProcessSnapshot> snapshot,
                                    bool askHelper);
    static QCoro::Task<> runUsage(QPointer<NetworkService> self, std::shared_ptr<const ProcessSnapshot> snapshot);
    static QCoro::Task<> runClose(QPointer<NetworkService> self, NetworkSocket socket);
    static QCoro::Task<> publishSockets(QPointer<NetworkService> self, SocketListing listing);
    std::shared_ptr<const ProcessSnapshot> snapshotCopy() const;
    void toast(const std::string& text, ToastStyle style, const char* icon);

    NetworkServiceParts parts_;
    // Used by one socket refresh at a time (the busy flag keeps them apart).
    std::shared_ptr<SocketOwnerMemo> owners_ = std::make_shared<SocketOwnerMemo>();
    // The remote hosts of the sockets published last, once each.
    std::vector<std::string> hosts_;
    // The helper refused the last listing it was asked for in a way only a
    // person can change (polkit said no, or its prompt was dismissed or had
    // no agent to show it).
    bool helperRefusedAPerson_ = false;
    // Last: the work it hands to a pool reads what it holds.
    OwnedWork offMain_;
};

}  // namespace vantry
