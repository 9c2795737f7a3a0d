/*
 * Builds the network page's three sections inside the main window. readings() takes processes,
 * traffic scans, sockets and host names from the gallery's computer once and keeps them for the
 * whole run. fill() replays them into a VantryModel with made-up scan times, and networkPage()
 * opens the dashboard on that model and picks the section. Each screen has its own model, but all
 * of them show the same readings.
 */
#include "gallery/NetworkScreens.h"

#include "app/services/VantryModel.h"
#include "processes/services/ProcessState.h"
#include "system/services/VitalsState.h"
#include "network/AppBandwidth.h"
#include "network/NetworkHistoryStore.h"
#include "network/NetworkSocket.h"
#include "network/ReverseDNS.h"
#include "network/services/NetworkTabState.h"
#include "network/views/DesktopNetworkView.h"
#include "network/views/TrafficFlowList.h"
#include "network/views/TrafficMonitorView.h"
#include "gallery/GalleryMachine.h"
#include "model/services/SettingsState.h"
#include "app/views/DesktopDashboardView.h"
#include "ui/views/KitEnvironment.h"

#include <QTemporaryDir>

#include <chrono>
#include <cmath>

#include <unistd.h>


namespace vantry {

namespace {

using namespace std::chrono_literals;

constexpr QSize kWindowSize{1180, 800};
// At 2 seconds a tick, 14 scans cover 26 seconds, from the first to the last. At least one is
// needed, since readings() takes the newest without checking.
constexpr int kScans = 14;

// What is measured once and shared by the screens. The two rates are totals over the apps of the
// newest scan, and historyFolder stays empty when no temporary folder could be made.
struct NetworkReadings {
    std::optional<ProcessSnapshot> processes;
    std::vector<std::vector<AppBandwidth>> scans;  // oldest first
    std::vector<NetworkSocket> sockets;
    ReverseDNS::Names names;
    double downBps = 0;
    double upBps = 0;
    std::string historyFolder;
};

// Describes a socket as belonging to a process, copying the identity, project and spawner from it.
// Without a remote the socket is one that only listens.
NetworkSocket socketOf(const TrackedProcess& process, NetworkState state, int port, std::string address,
                       std::optional<std::string> remote = std::nullopt) {
    NetworkSocket socket;
    socket.pid = process.pid;
    socket.startTime = process.startTime;
    socket.processName = process.displayName();
    socket.project = process.project;
    socket.spawnerKind = process.spawner.kind;
    socket.port = port;
    socket.state = state;
    socket.address = std::move(address);
    socket.remote = std::move(remote);
    // Reads socket.address and not the parameter, which has been moved from by now. The address
    // holds the port, so two connections of one process get different ids.
    socket.id = std::to_string(process.pid) + ":" + socket.address + ":" + std::string(rawValue(state));
    return socket;
}

// The lambda runs on the first call only; later calls return the same object, so every screen
// agrees on the numbers.
const NetworkReadings& readings() {
    static const NetworkReadings taken = [] {
        const GalleryMachine& machine = GalleryMachine::shared();
        NetworkReadings readings;
        readings.processes = machine.running();
        for (int i = 0; i < kScans; ++i) readings.scans.push_back(machine.traffic(i));
        // Scans are stored oldest first, so the last one is the newest.
        for (const AppBandwidth& app : readings.scans.back()) {
            readings.downBps += app.downBps;
            readings.upBps += app.upBps;
        }
        // Gives null when the gallery's computer has no process with that id; the sockets meant
        // for it are then left out.
        const auto at = [&machine](std::int32_t pid) { return machine.running().process(pid); };
        if (const TrackedProcess* server = at(1730))
            readings.sockets.push_back(socketOf(*server, NetworkState::listening, 5173, "127.0.0.1:5173"));
        const struct {
            std::int32_t pid;
            int port;
            const char* remote;
        } connections[] = {{1510, 50412, "203.0.113.24:443"},
                           {1510, 50418, "203.0.113.80:443"},
                           {1720, 50502, "198.51.100.7:443"},
                           {1950, 50610, "192.0.2.10:443"}};
        // The address of a connection is the local end, an arrow and the remote end, while the
        // remote is also stored by itself with its port.
        for (const auto& connection : connections) {
            if (const TrackedProcess* process = at(connection.pid))
                readings.sockets.push_back(socketOf(*process, NetworkState::established, connection.port,
                                                    "192.168.1.23:" + std::to_string(connection.port) + "->" +
                                                        connection.remote,
                                                    connection.remote));
        }
        // Keyed by the bare host address, without the port that the sockets' remotes carry.
        readings.names = {{"203.0.113.24", "tiles.orrery.example"},
                          {"203.0.113.80", "news.example.org"},
                          {"198.51.100.7", "api.assistant.example"},
                          {"192.0.2.10", "sync.notes.example"}};
        // The history's file goes to a private folder removed at exit.
        static QTemporaryDir folder;
        // The folder is static so that it outlives this lambda; a local one would be deleted
        // before any history was written.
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
    // With onboarding still needed, the window would show the welcome over the page.
    model.setNeedsOnboarding(false);
    model.process().setSnapshot(taken.processes);
    VitalsSnapshot vitals;
    vitals.netDownBps = taken.downBps;
    vitals.netUpBps = taken.upBps;
    model.vitals().setNow(vitals);
    // The empty case is kept apart because joining an empty folder with the file name would point
    // at the root of the file system.
    auto history = std::make_shared<NetworkHistoryStore>(
        taken.historyFolder.empty() ? std::string() : taken.historyFolder + "/network-history.json");
    const Date now = std::chrono::system_clock::now();
    NetworkTabState& network = model.network();
    for (std::size_t i = 0; i < taken.scans.size(); ++i) {
        // Spreads the scans back from now: with 14 of them the first lands 26 seconds ago and the
        // last exactly now. The subtraction cannot wrap, as the loop only runs when there is at
        // least one scan.
        const Date at = now - 2s * static_cast<int>(taken.scans.size() - 1 - i);
        history->recordApps(taken.scans[i], at);
        // The totals are those of the newest scan at every tick, so the overall line is flat while
        // the apps' own lines move.
        history->recordGlobal(at, taken.downBps, taken.upBps);
        network.pushUsageHistory(taken.scans[i], 60);
    }
    network.setHistory(history);
    network.setSockets(taken.sockets);
    network.setDnsNames(taken.names);
    if (!taken.scans.empty()) network.setUsage(taken.scans.back());
}

// Opens the main window's dashboard on one section. The model is navigated before the view is
// made, so the view already has the network page when it is asked for it below. The model becomes
// the view's child, and the caller owns the view.
QWidget* networkPage(NetworkSection section) {
    auto* model = new VantryModel;
    fill(*model);
    model->navigate(DesktopSection::network);
    auto* view = new DesktopDashboardView(*model);
    model->setParent(view);
    // If the dashboard shows some other page, the section is not set and the view is returned as
    // it stands.
    if (auto* page = qobject_cast<DesktopNetworkView*>(view->page())) {
        // A still picture: panels and charts at rest, not on their way.
        KitEnvironment::setOverrides(page, {.reduceMotion = true});
        page->setSection(section);
        if (auto* monitor = page->findChild<TrafficMonitorView*>()) {
            // The busiest app picked, its hosts shown.
            if (!monitor->tree().empty()) {
                // A copy of the id, so selecting does not depend on the tree keeping its first
                // node while the row is expanded.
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
