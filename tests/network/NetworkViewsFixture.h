#pragma once

// The apps, sockets and processes the network views' tests show, and a
// traffic monitor fed by hand.
#include "app/services/VantryModel.h"
#include "network/NetworkHistoryStore.h"
#include "network/QuitTargets.h"
#include "network/services/NetworkTabState.h"
#include "network/views/DesktopNetworkView.h"
#include "network/views/DownUpBar.h"
#include "network/views/NetworkProtectTable.h"
#include "network/views/NetworkUsageView.h"
#include "network/views/RangeMenu.h"
#include "network/views/TotalGauge.h"
#include "network/views/TrafficColor.h"
#include "network/views/TrafficDetailPanel.h"
#include "network/views/TrafficFlowList.h"
#include "network/views/TrafficGraphPlaceholder.h"
#include "network/views/TrafficMonitorView.h"
#include "network/views/TrafficStackedAreas.h"
#include "network/views/TrafficStatsStrip.h"
#include "processes/services/ProcessState.h"
#include "shell/FakeShellServices.h"
#include "support/RecordingServices.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "system/services/VitalsState.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/InspectorColumn.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/PageChrome.h"
#include "ui/views/RescanButton.h"
#include "ui/views/SmoothSparkline.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace vantry::networkviewstest {

using namespace std::chrono_literals;

inline AppBandwidth app(std::string id, std::string name, std::vector<std::int32_t> pids, double down, double up,
                 std::optional<std::string> bundle = std::nullopt) {
    AppBandwidth a;
    a.id = std::move(id);
    a.name = std::move(name);
    a.pids = std::move(pids);
    a.downBps = down;
    a.upBps = up;
    a.totalDownBytes = static_cast<std::uint64_t>(down * 10);
    a.totalUpBytes = static_cast<std::uint64_t>(up * 10);
    a.bundlePath = std::move(bundle);
    return a;
}

inline NetworkSocket connection(std::int32_t pid, std::string remote, std::string name = "app") {
    NetworkSocket socket;
    socket.pid = pid;
    socket.processName = std::move(name);
    socket.state = NetworkState::established;
    socket.port = 50000 + pid;
    socket.address = "10.0.0.2:" + std::to_string(socket.port) + "->" + remote;
    socket.remote = std::move(remote);
    socket.id = std::to_string(pid) + ":" + socket.address + ":established";
    return socket;
}

inline NetworkSocket listener(std::int32_t pid, int port, std::optional<SpawnerKind> kind = std::nullopt) {
    NetworkSocket socket;
    socket.pid = pid;
    socket.processName = "server";
    socket.port = port;
    socket.spawnerKind = kind;
    socket.address = "*:" + std::to_string(port);
    socket.id = std::to_string(pid) + ":" + socket.address + ":listening";
    return socket;
}

inline TrackedProcess process(std::int32_t pid, std::string path) {
    TrackedProcess p;
    p.pid = pid;
    p.executablePath = std::move(path);
    p.comm = p.executablePath.substr(p.executablePath.rfind('/') + 1);
    p.startTime = 5000 + static_cast<std::uint64_t>(pid);
    return p;
}

inline QString qs(const std::string& text) { return QString::fromStdString(text); }

// A model with a little traffic: Mail (two processes) talking to two hosts,
// a fetcher, and "Everything else".
struct Traffic {
    Traffic() {
        test::ensureApp();
        services.services.processes = &processes;
        model.process().setSnapshot(ProcessSnapshot(
            Date{}, {process(10, "/Applications/Mail.app/Contents/MacOS/Mail"),
                     process(11, "/Applications/Mail.app/Contents/MacOS/Helper"), process(20, "/usr/bin/fetch")}));
        usage = {app("/Applications/Mail.app", "Mail", {10, 11}, 2000, 500, "/Applications/Mail.app"),
                 app("/usr/bin/fetch", "fetch", {20}, 1000, 0), app("unidentified", "Everything else", {30}, 10, 10)};
        model.network().setSockets({connection(10, "198.51.100.4:443"), connection(11, "203.0.113.9:993"),
                                    connection(20, "192.0.2.7:80"), listener(20, 3000)});
        model.network().setDnsNames({{"198.51.100.4", "mx.example"}});
        model.network().setUsage(usage);
    }

    VantryModel model;
    test::FakeShellServices services;
    test::RecordingProcesses processes;
    std::vector<AppBandwidth> usage;
};

// MARK: - Traffic monitor

struct Monitor : Traffic {
    Monitor() {
        history = std::make_shared<NetworkHistoryStore>(folder / "network-history.json");
        model.network().setHistory(history);
        view = std::make_unique<TrafficMonitorView>(model.network(), model.process(), model.vitals());
        KitEnvironment::setOverrides(view.get(), {.reduceMotion = true, .services = &services.services});
        view->setClock([this] { return now; });
        view->resize(1000, 640);
        view->show();
        QApplication::processEvents();
    }
    std::vector<std::string> treeIds() const {
        std::vector<std::string> ids;
        for (const auto& node : view->tree()) ids.push_back(node.id);
        return ids;
    }

    test::TempFolder folder;
    std::shared_ptr<NetworkHistoryStore> history;
    Date now = Date{} + 1'000'000'000s;
    std::unique_ptr<TrafficMonitorView> view;
};

}  // namespace vantry::networkviewstest
