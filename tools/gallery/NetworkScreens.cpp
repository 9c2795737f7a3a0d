#include "gallery/NetworkScreens.h"

#include "app/services/VantryModel.h"
#include "monitoring/services/ProcessState.h"
#include "monitoring/services/VitalsState.h"
#include "network/NetworkHistoryStore.h"
#include "network/NetworkUsageScanner.h"
#include "network/NstatNetworkSource.h"
#include "network/ReverseDNS.h"
#include "network/SocketListing.h"
#include "network/services/NetworkTabState.h"
#include "network/views/DesktopNetworkView.h"
#include "network/views/TrafficFlowList.h"
#include "network/views/TrafficMonitorView.h"
#include "processes/ProcessScanner.h"
#include "processes/ProjectResolver.h"
#include "running/services/RunningAppsReading.h"
#include "model/services/SettingsState.h"
#include "shell/views/DesktopDashboardView.h"
#include "system/SystemVitals.h"
#include "ui/views/KitEnvironment.h"

#include <QTemporaryDir>

#include <chrono>
#include <future>
#include <thread>

#include <unistd.h>


namespace vantry {

namespace {

using namespace std::chrono_literals;

constexpr QSize kWindowSize{1180, 800};
constexpr int kScans = 14;
constexpr auto kScanInterval = 1s;

struct NetworkReadings {
    std::optional<ProcessSnapshot> processes;
    std::vector<std::vector<AppBandwidth>> scans;  // oldest first
    std::vector<NetworkSocket> sockets;
    ReverseDNS::Names names;
    double downBps = 0;
    double upBps = 0;
    std::string historyFolder;
};

const NetworkReadings& readings() {
    static const NetworkReadings taken = [] {
        NetworkReadings readings;
        ProcessScanner processes(std::make_shared<ProjectResolver>(10, 300.0));
        readings.processes = processes.scan(ScanCursor::empty(), false).snapshot;
        const ProcessSnapshot* snapshot = readings.processes ? &*readings.processes : nullptr;
        NetworkUsageScanner scanner(std::shared_ptr<NstatNetworkSource>(NstatNetworkSource::open()));
        SystemVitals vitals;
        vitals.sample();
        for (int i = 0; i < kScans; ++i) {
            readings.scans.push_back(scanner.scan(snapshot, std::chrono::system_clock::now(), sharedDesktopAppLookup()));
            std::this_thread::sleep_for(kScanInterval);
        }
        const VitalsSnapshot now = vitals.sample();
        readings.downBps = now.netDownBps;
        readings.upBps = now.netUpBps;
        readings.sockets = listSockets(snapshot, ::getuid()).tcp;
        std::vector<std::string> hosts;
        for (const auto& socket : readings.sockets)
            if (socket.state == NetworkState::established)
                if (auto host = socket.remoteHost()) hosts.push_back(*host);
        // Names that take long to come are left out of the picture.
        auto resolver = std::make_shared<ReverseDNS>();
        auto answer = std::make_shared<std::promise<ReverseDNS::Names>>();
        auto names = answer->get_future();
        resolver->resolve(hosts, [answer](ReverseDNS::Names found) { answer->set_value(std::move(found)); });
        if (names.wait_for(3s) == std::future_status::ready) readings.names = names.get();
        // The history's file goes to a private folder removed at exit.
        static QTemporaryDir folder;
        if (folder.isValid()) readings.historyFolder = folder.path().toStdString();
        return readings;
    }();
    return taken;
}

// The model as the network service and the vitals sampler would have left it
// after the measured scans, each taken as one 2-second tick.
void fill(VantryModel& model) {
    const NetworkReadings& taken = readings();
    model.settings().setFeatures({FeatureFlag::aiTab, FeatureFlag::network, FeatureFlag::developer});
    model.setNeedsOnboarding(false);
    model.process().setSnapshot(taken.processes);
    VitalsSnapshot vitals;
    vitals.netDownBps = taken.downBps;
    vitals.netUpBps = taken.upBps;
    model.vitals().setNow(vitals);
    auto history = std::make_shared<NetworkHistoryStore>(
        taken.historyFolder.empty() ? std::string() : taken.historyFolder + "/network-history.json");
    const Date now = std::chrono::system_clock::now();
    NetworkTabState& network = model.network();
    for (std::size_t i = 0; i < taken.scans.size(); ++i) {
        const Date at = now - 2s * static_cast<int>(taken.scans.size() - 1 - i);
        history->recordApps(taken.scans[i], at);
        history->recordGlobal(at, taken.downBps, taken.upBps);
        network.pushUsageHistory(taken.scans[i], 60);
    }
    network.setHistory(history);
    network.setSockets(taken.sockets);
    network.setDnsNames(taken.names);
    if (!taken.scans.empty()) network.setUsage(taken.scans.back());
}

QWidget* networkPage(NetworkSection section) {
    auto* model = new VantryModel;
    fill(*model);
    model->navigate(DesktopSection::network);
    auto* view = new DesktopDashboardView(*model);
    model->setParent(view);
    if (auto* page = qobject_cast<DesktopNetworkView*>(view->page())) {
        // A still picture: panels and charts at rest, not on their way.
        KitEnvironment::setOverrides(page, {.reduceMotion = true});
        page->setSection(section);
        if (auto* monitor = page->findChild<TrafficMonitorView*>()) {
            // The busiest app picked, its hosts shown.
            if (!monitor->tree().empty()) {
                const std::string id = monitor->tree().front().id;
                monitor->flowList()->setExpanded(id, true);
                monitor->setSelection(id);
            }
        }
    }
    return view;
}

}  // namespace

std::vector<Screen> networkScreens() {
    return {
        {"network-traffic", [] { return networkPage(NetworkSection::traffic); }, kWindowSize},
        {"network-connections", [] { return networkPage(NetworkSection::connections); }, kWindowSize},
        {"network-bandwidth", [] { return networkPage(NetworkSection::bandwidth); }, kWindowSize},
    };
}

}  // namespace vantry
