#include "network/services/NetworkService.h"

#include "processes/ProcessScanner.h"

#include "base/services/BackgroundLane.h"
#include "helper/services/FanDaemon.h"
#include "processes/services/ProcessState.h"
#include "network/SocketListing.h"
#include "network/services/NetworkTabState.h"
#include "base/services/LocalizedText.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>

#include <unistd.h>

#include <set>

namespace vantry {

namespace {

constexpr double kHelperSeconds = 15;
constexpr double kCloseGraceSeconds = 0.4;

// The resolver's answer as a future the main thread can await.
QFuture<ReverseDNS::Names> namesOf(ReverseDNS& resolver, const std::vector<std::string>& hosts) {
    auto promise = std::make_shared<QPromise<ReverseDNS::Names>>();
    QFuture<ReverseDNS::Names> future = promise->future();
    promise->start();
    resolver.resolve(hosts, [promise](ReverseDNS::Names names) {
        promise->addResult(std::move(names));
        promise->finish();
    });
    return future;
}

// The hosts of the established sockets' remotes, once each.
std::vector<std::string> remoteHosts(const std::vector<NetworkSocket>& sockets) {
    std::set<std::string> hosts;
    for (const NetworkSocket& socket : sockets) {
        if (socket.state != NetworkState::established || !socket.remote) continue;
        if (auto host = socket.remoteHost()) hosts.insert(std::move(*host));
    }
    return {hosts.begin(), hosts.end()};
}

}  // namespace

NetworkService::NetworkService(NetworkServiceParts parts, QObject* parent) : QObject(parent), parts_(std::move(parts)) {
    Q_ASSERT(parts_.network && parts_.scanner);
}

bool NetworkService::shouldPoll() const {
    if (!parts_.dashboardVisible || !parts_.dashboardVisible()) return false;
    const DesktopSection section = parts_.desktopSection ? parts_.desktopSection() : DesktopSection::dashboard;
    if (section == DesktopSection::network) return true;
    const auto features = parts_.features ? parts_.features() : std::set<FeatureFlag>{};
    return section == DesktopSection::dashboard && !features.contains(FeatureFlag::network);
}

bool NetworkService::shouldListSockets() const {
    if (shouldPoll()) return true;
    if (!parts_.dashboardVisible || !parts_.dashboardVisible()) return false;
    return parts_.desktopSection && parts_.desktopSection() == DesktopSection::toolbox;
}

std::shared_ptr<const ProcessSnapshot> NetworkService::snapshotCopy() const {
    return parts_.process ? parts_.process->sharedSnapshot() : nullptr;
}

void NetworkService::toast(const std::string& text, ToastStyle style, const char* icon) {
    if (parts_.showToast) parts_.showToast(text, style, std::string(icon));
}

// MARK: - Sockets

void NetworkService::refreshSockets() { startSocketListing(true); }

void NetworkService::refreshSocketsOnInterval() { startSocketListing(!helperRefusedAPerson_); }

void NetworkService::startSocketListing(bool askHelper) {
    NetworkTabState& state = *parts_.network;
    if (state.scanning()) return;
    state.setScanning(true);
    runSockets(QPointer(this), snapshotCopy(), askHelper);
}

namespace {

bool onlyAPersonChanges(DaemonRefusal refusal) {
    return refusal == DaemonRefusal::notAuthorized || refusal == DaemonRefusal::dismissed ||
           refusal == DaemonRefusal::noWayToAsk;
}

}  // namespace

QCoro::Task<> NetworkService::runSockets(QPointer<NetworkService> self, std::shared_ptr<const ProcessSnapshot> snapshot,
                                         bool askHelper) {
    std::optional<std::string> helperListing;
    std::optional<DaemonRefusal> refusal;
    const bool asked = askHelper && self && self->parts_.fanDaemon;
    if (asked) {
        auto fetched = self->parts_.fanDaemon->fetchSystemConnections(kHelperSeconds);
        SystemConnections answered = co_await fetched;
        helperListing = std::move(answered.listing);
        refusal = answered.refusal;
    }
    if (!self) co_return;
    // Refused, the listing falls back to this user's own sockets: the page
    // says why, in the one sentence the app has for that refusal. Not asked,
    // the last refusal's sentence stays.
    if (asked) {
        self->helperRefusedAPerson_ = refusal && onlyAPersonChanges(*refusal);
        self->parts_.network->setListingRefusal(refusal ? std::string(HelperReplies::refusalSentence(*refusal)) : "");
    }
    auto procRoot = self->parts_.procRoot;
    auto readTcp = self->parts_.tcpSockets;
    auto owners = self->owners_;
    auto pending = self->offMain_.run(QualityOfService::utility, [snapshot, helperListing, procRoot, readTcp, owners] {
        LocalSockets local = listSockets(snapshot.get(), ::getuid(), helperListing, procRoot, readTcp, owners.get());
        return SocketListing{std::move(local.tcp), std::move(local.unixSockets), local.tcpAsBefore};
    });
    SocketListing listing = co_await pending;
    if (!self) co_return;  // the busy flag stays set: nothing publishes any more
    auto publishing = publishSockets(self, std::move(listing));
    co_await publishing;
}

QCoro::Task<> NetworkService::publishSockets(QPointer<NetworkService> self, SocketListing listing) {
    NetworkTabState& state = *self->parts_.network;
    // The state holds the last listing already: nothing to compare or count again.
    if (!listing.asBefore) {
        state.setSockets(std::move(listing.sockets));
        self->hosts_ = remoteHosts(state.sockets());
    }
    state.setUnixSockets(std::move(listing.unixSockets));
    const std::vector<std::string> hosts = self->hosts_;
    if (self->parts_.reverseDNS) {
        auto pending = namesOf(*self->parts_.reverseDNS, hosts);
        const ReverseDNS::Names names = co_await pending;
        if (!self) co_return;
        for (const auto& [host, name] : names) self->parts_.network->setDnsName(host, name);
    }
    NetworkTabState& after = *self->parts_.network;
    // Names of hosts no established socket uses any more go.
    const std::set<std::string> inUse(hosts.begin(), hosts.end());
    auto kept = after.dnsNames();
    std::erase_if(kept, [&](const auto& entry) { return !inUse.contains(entry.first); });
    after.setDnsNames(std::move(kept));
    after.setScanning(false);
    emit self->socketsPublished();
}

// MARK: - Usage

void NetworkService::refreshUsage() {
    NetworkTabState& state = *parts_.network;
    if (state.usageScanning()) return;
    state.setUsageScanning(true);
    runUsage(QPointer(this), snapshotCopy());
}

QCoro::Task<> NetworkService::runUsage(QPointer<NetworkService> self, std::shared_ptr<const ProcessSnapshot> snapshot) {
    if (!self) co_return;
    const Date at = self->parts_.now();
    auto scanner = self->parts_.scanner;
    auto pending = self->offMain_.run(QualityOfService::utility, [scanner] { return scanner->currentCounters(); });
    const NetworkUsageScanner::CounterMap counters = co_await pending;
    if (!self) co_return;
    const bool measured = scanner->hasReading();
    std::vector<AppBandwidth> usage = scanner->fold(counters, snapshot.get(), at, self->parts_.desktopApp,
                                                    [](std::int32_t pid) {
                                                        return readLoneProcess(ProcessTable::system(), pid);
                                                    });
    // The history keeps its own baseline: the first measured interval is recorded.
    if (self->parts_.history) self->parts_.history->recordApps(usage, self->parts_.now());
    NetworkTabState& state = *self->parts_.network;
    if (!measured) {
        // The baseline alone measures no rate: the page keeps collecting.
        state.setUsageScanning(false);
        co_return;
    }
    state.setUsage(usage);
    state.pushUsageHistory(usage, kUsageHistoryKeep);
    state.setUsageScanning(false);
    emit self->usagePublished();
}

// MARK: - Closing a port

void NetworkService::closePort(NetworkSocket socket) {
    runClose(QPointer(this), std::move(socket));
}

QCoro::Task<> NetworkService::runClose(QPointer<NetworkService> self, NetworkSocket socket) {
    const std::string port = std::to_string(socket.port);
    const std::string refused =
        localizedText("Couldn't close port %lld — %@ is still running", {port, socket.processName});
    // Never pid 1 or below, never this app, never a process the listing could
    // not pin down by its start time.
    const bool refuse = socket.pid <= 1 || socket.pid == static_cast<std::int32_t>(::getpid()) ||
                        isOwnPid(socket.pid) || socket.startTime == 0;
    TerminationResult result;
    if (refuse) {
        result.stillRunning = {socket.pid};
    } else {
        auto terminate = self->parts_.terminate;
        const ProcessToken token{socket.pid, socket.startTime};
        auto pending = self->offMain_.run(QualityOfService::userInitiated,
                                  [terminate, token] { return terminate({token}, false, kCloseGraceSeconds); });
        result = co_await pending;
    }
    if (!self) co_return;
    if (result.stillRunning.empty()) {
        self->toast(localizedText("Closed port %lld · %@", {port, socket.processName}), ToastStyle::success,
                    "bolt.slash");
    } else {
        self->toast(refused, ToastStyle::error, "exclamationmark.triangle");
    }
    self->refreshSockets();
    emit self->portCloseFinished();
}

}  // namespace vantry
