#include "app/services/VantryModel.h"
#include "monitoring/services/ProcessState.h"
#include "monitoring/services/VitalsState.h"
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
#include "shell/FakeShellServices.h"
#include "support/RecordingServices.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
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

namespace vantry {
namespace {

using namespace std::chrono_literals;

AppBandwidth app(std::string id, std::string name, std::vector<std::int32_t> pids, double down, double up,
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

NetworkSocket connection(std::int32_t pid, std::string remote, std::string name = "app") {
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

NetworkSocket listener(std::int32_t pid, int port, std::optional<SpawnerKind> kind = std::nullopt) {
    NetworkSocket socket;
    socket.pid = pid;
    socket.processName = "server";
    socket.port = port;
    socket.spawnerKind = kind;
    socket.address = "*:" + std::to_string(port);
    socket.id = std::to_string(pid) + ":" + socket.address + ":listening";
    return socket;
}

TrackedProcess process(std::int32_t pid, std::string path) {
    TrackedProcess p;
    p.pid = pid;
    p.executablePath = std::move(path);
    p.comm = p.executablePath.substr(p.executablePath.rfind('/') + 1);
    p.startTime = 5000 + static_cast<std::uint64_t>(pid);
    return p;
}

QString qs(const std::string& text) { return QString::fromStdString(text); }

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

TEST(TrafficMonitorViewTest, StartsStackedOnFiveMinutesWithTheBusiestAppsCharted) {
    Monitor monitor;
    EXPECT_EQ(monitor.view->mode(), TrafficMode::stacked);
    EXPECT_EQ(monitor.view->range(), NetRange::fiveMin);
    EXPECT_EQ(monitor.view->topAppIDs(),
              (std::vector<std::string>{"/Applications/Mail.app", "/usr/bin/fetch", "unidentified"}));
    ASSERT_TRUE(monitor.view->stackedChart());
    EXPECT_EQ(monitor.view->stackedChart()->window(), 300);
    EXPECT_EQ(monitor.view->chartSpokenValue(), "Collecting traffic");
    EXPECT_FALSE(monitor.view->detailColumn()->isShown());
    EXPECT_EQ(monitor.view->statsStrip()->appsCount(), "3");
    EXPECT_EQ(monitor.view->statsStrip()->connectionsCount(), "3");

    monitor.model.network().setUsage({});
    ASSERT_TRUE(monitor.view->chartPlaceholder());
    EXPECT_EQ(monitor.view->chartPlaceholder()->text(), "Collecting per-app traffic…");
}

TEST(TrafficMonitorViewTest, TypingSearchesAppsAndHostsAtEachKeystroke) {
    Monitor monitor;
    QLineEdit* field = monitor.view->headerBar()->searchField();
    QTest::keyClicks(field, "MX");
    EXPECT_EQ(monitor.view->preparedQuery(), "mx");
    ASSERT_EQ(monitor.treeIds(), std::vector<std::string>{"/Applications/Mail.app"});
    // Only the matching host stays under the app.
    ASSERT_TRUE(monitor.view->tree()[0].children);
    EXPECT_EQ(monitor.view->tree()[0].children->size(), 1u);
    EXPECT_EQ(monitor.view->tree()[0].subtitle, "1 host");
    field->clear();
    QTest::keyClicks(field, " \t FET ");
    EXPECT_EQ(monitor.treeIds(), std::vector<std::string>{"/usr/bin/fetch"});
    field->setText(" \t ");
    EXPECT_EQ(monitor.treeIds().size(), 3u) << "only spaces and tabs: no search";
}

TEST(TrafficMonitorViewTest, TheModeSwitchAndTheRangeMenuChangeTheChartAndTheTotals) {
    Monitor monitor;
    TrafficHeaderBar* header = monitor.view->headerBar();
    auto* modes = header->modeSwitch();
    QTest::mouseClick(modes, Qt::LeftButton, {}, modes->segmentRect(1).center().toPoint());
    EXPECT_EQ(monitor.view->mode(), TrafficMode::line);
    ASSERT_TRUE(monitor.view->chartPlaceholder()) << "no history yet";
    EXPECT_EQ(monitor.view->chartPlaceholder()->text(), "Collecting traffic…");

    // A few machine samples, 2 s apart, then the view draws again.
    Date at = monitor.now - 10s;
    for (int i = 0; i < 5; ++i, at += 2s) monitor.history->recordGlobal(at, 1572864, 35000);
    monitor.model.vitals().setNow(VitalsSnapshot{});
    VitalsSnapshot moving;
    moving.netDownBps = 1536;
    monitor.model.vitals().setNow(moving);
    ASSERT_TRUE(monitor.view->lineChart());
    EXPECT_EQ(monitor.view->series().size(), 4u);
    EXPECT_EQ(monitor.view->chartSpokenValue(), "Down 1.5M, up 34K, last 5 min");
    // The strip sums the rows under it (2,000 + 1,000 + 10 B/s; 30.1 KB in
    // all), whatever the interfaces read.
    EXPECT_EQ(monitor.view->statsStrip()->downRate(), "3 KB/s");
    EXPECT_EQ(monitor.view->statsStrip()->downTotal(), "30.1 KB");
    EXPECT_EQ(monitor.view->statsStrip()->upTotal(), "5.1 KB");

    RangeMenu* ranges = header->rangeMenu();
    std::vector<QString> titles;
    for (QAction* action : ranges->menu()->actions()) titles.push_back(action->text());
    EXPECT_EQ(titles, (std::vector<QString>{"5 min", "1 hour", "24 hours"}));
    ranges->menu()->actions()[1]->trigger();
    EXPECT_EQ(monitor.view->range(), NetRange::hour);
    EXPECT_EQ(ranges->shownLabel(), "1 hour");
    EXPECT_TRUE(monitor.view->chartSpokenValue().endsWith("last 1 hour"));

    // Back to stacked: a chart of its own, made anew, the range kept.
    QTest::mouseClick(modes, Qt::LeftButton, {}, modes->segmentRect(0).center().toPoint());
    ASSERT_TRUE(monitor.view->stackedChart());
    EXPECT_EQ(monitor.view->stackedChart()->window(), 3600);
    EXPECT_FALSE(monitor.view->lineChart());
}

TEST(TrafficMonitorViewTest, TheSelectionOutlivesItsNodeAcrossRefreshesAndSearches) {
    Monitor monitor;
    monitor.view->flowList()->select("/usr/bin/fetch");
    EXPECT_EQ(monitor.view->selection(), "/usr/bin/fetch");
    EXPECT_TRUE(monitor.view->detailColumn()->isShown());
    ASSERT_TRUE(monitor.view->detailPanel()->node());
    EXPECT_EQ(monitor.view->detailPanel()->node()->name, "fetch");

    // The app stops sending: the pane stays with its placeholder.
    monitor.model.network().setUsage({monitor.usage[0]});
    EXPECT_EQ(monitor.view->selection(), "/usr/bin/fetch");
    EXPECT_TRUE(monitor.view->detailColumn()->isShown());
    EXPECT_TRUE(monitor.view->detailPanel()->showsPlaceholder());
    // Back in a later refresh, with new figures: shown again.
    auto back = monitor.usage;
    back[1].downBps = 4096;
    monitor.model.network().setUsage(back);
    ASSERT_TRUE(monitor.view->detailPanel()->node());
    EXPECT_EQ(monitor.view->detailPanel()->node()->downBps, 4096);

    // A search that hides it, then cleared.
    monitor.view->headerBar()->searchField()->setText("mail");
    EXPECT_TRUE(monitor.view->detailPanel()->showsPlaceholder());
    monitor.view->headerBar()->searchField()->clear();
    EXPECT_FALSE(monitor.view->detailPanel()->showsPlaceholder());
    // The panel's close button ends the selection.
    monitor.view->detailPanel()->closeButton()->click();
    EXPECT_FALSE(monitor.view->selection());
    EXPECT_FALSE(monitor.view->detailColumn()->isShown());
}

TEST(TrafficMonitorViewTest, QuittingFromTheListIsConfirmedAndEndsOnlyTheScannedProcesses) {
    Monitor monitor;
    TrafficFlowList* list = monitor.view->flowList();
    QMenu* menu = list->contextMenuFor("/Applications/Mail.app");
    ASSERT_TRUE(menu);
    QAction* quit = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == "Quit…") quit = action;
    ASSERT_TRUE(quit);
    quit->trigger();
    ConfirmationDialog* dialog = monitor.view->quitConfirmation();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->titleLabel()->text(), "Quit Mail?");
    EXPECT_TRUE(dialog->messageLabel()->text().startsWith("Mail is told to stop"));
    EXPECT_TRUE(dialog->messageLabel()->text().contains("unsaved work is lost"));
    EXPECT_EQ(dialog->confirmButton()->text(), "Quit 2 processes");
    dialog->cancel();
    EXPECT_TRUE(monitor.processes.calls.empty());
    EXPECT_FALSE(monitor.view->pendingQuit());

    monitor.view->requestQuit(*findNode(monitor.view->tree(), std::string("/Applications/Mail.app")));
    monitor.view->quitConfirmation()->confirm();
    ASSERT_EQ(monitor.processes.calls.size(), 1u);
    EXPECT_EQ(monitor.processes.calls[0].what, "quit");
    EXPECT_EQ(monitor.processes.calls[0].processes, (std::vector<ProcessToken>{{10, 5010}, {11, 5011}}))
        << "each pid with the start time its scan read";
    EXPECT_FALSE(monitor.view->pendingQuit());

    // "Everything else" is whatever could not be named: nothing to quit there.
    QMenu* rest = list->contextMenuFor("unidentified");
    ASSERT_TRUE(rest);
    for (QAction* action : rest->actions()) EXPECT_NE(action->text(), "Quit…");
}

TEST(TrafficMonitorViewTest, QuitTargetsLeaveOutThisAppLowPidsAndProcessesTheScanDidNotSee) {
    const ProcessSnapshot snapshot(Date{}, {process(1, "/sbin/init"), process(40, "/usr/bin/a"),
                                            process(static_cast<std::int32_t>(::getpid()), "/self")});
    EXPECT_EQ(quitTargets({0, 1, 40, 41, static_cast<std::int32_t>(::getpid())}, &snapshot,
                          static_cast<std::int32_t>(::getpid()), ::getuid()),
              (std::vector<ProcessToken>{{40, 5040}}));
    EXPECT_TRUE(quitTargets({40}, nullptr, 1, ::getuid()).empty());
}

// MARK: - Flow list

TEST(TrafficFlowListTest, DisclosureFollowsIdsAndTheMenusFitTheRow) {
    Traffic traffic;
    std::optional<std::string> selection;
    std::vector<std::string> quitRequests;
    TrafficFlowList list(traffic.model.network(), Binding<std::optional<std::string>>::to(selection),
                         [&](const FlowNode& node) { quitRequests.push_back(node.id); });
    KitEnvironment::setOverrides(&list, {.services = &traffic.services.services});
    list.resize(500, 400);
    std::vector<FlowNode> tree;
    for (const auto& a : traffic.usage)
        tree.push_back(*FlowNode::appNode(a, traffic.model.network().sockets(), traffic.model.network().dnsNames(),
                                          &*traffic.model.process().snapshot(), ""));
    list.setTree(tree);
    EXPECT_EQ(list.rowIds().size(), 3u);
    list.setExpanded("/Applications/Mail.app", true);
    EXPECT_EQ(list.rowIds().size(), 5u);
    // New figures, the same ids: still disclosed.
    tree[0].downBps = 99;
    list.setTree(tree);
    EXPECT_EQ(list.rowIds()[1], "/Applications/Mail.app|203.0.113.9");
    EXPECT_EQ(list.rowIds()[2], "/Applications/Mail.app|mx.example");

    // A click on a host row selects it.
    list.show();
    QApplication::processEvents();
    const auto rect = list.rowRect("/Applications/Mail.app|mx.example");
    ASSERT_TRUE(rect);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(200, static_cast<int>(rect->center().y())));
    EXPECT_EQ(selection, "/Applications/Mail.app|mx.example");

    auto titles = [&](const std::string& id) {
        std::vector<QString> out;
        for (QAction* action : list.contextMenuFor(id)->actions())
            out.push_back(action->isSeparator() ? QStringLiteral("—") : action->text());
        return out;
    };
    EXPECT_EQ(titles("/Applications/Mail.app"),
              (std::vector<QString>{"Show in Files", "Copy Path", "Copy Name", "—", "Quit…"}));
    EXPECT_EQ(titles("/usr/bin/fetch"), (std::vector<QString>{"Copy Name", "—", "Quit…"}));
    EXPECT_EQ(titles("/Applications/Mail.app|mx.example"), (std::vector<QString>{"Copy Host", "Copy Address"}));

    for (QAction* action : list.contextMenuFor("/Applications/Mail.app|mx.example")->actions()) action->trigger();
    for (QAction* action : list.contextMenuFor("/Applications/Mail.app")->actions()) action->trigger();
    const std::vector<std::string> expected{"disk.copyToPasteboard mx.example",
                                            "disk.copyToPasteboard 198.51.100.4:443",
                                            "disk.revealInFinder /Applications/Mail.app",
                                            "disk.copyToPasteboard /Applications/Mail.app",
                                            "disk.copyToPasteboard Mail"};
    EXPECT_EQ(traffic.services.calls, expected);
    EXPECT_EQ(quitRequests, std::vector<std::string>{"/Applications/Mail.app"}) << "the monitor confirms first";

    list.setTree({});
    EXPECT_TRUE(list.rowIds().empty());
}

// MARK: - Detail panel

TEST(TrafficDetailPanelTest, ActionsAndRowsFitTheNode) {
    Traffic traffic;
    test::TempFolder bundle;
    bundle.write("Ed.app/Contents/Info.plist",
                 R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)"
                 R"(<key>CFBundleShortVersionString</key><string>4.2</string></dict></plist>)");
    TrafficDetailPanel panel(traffic.model.process(), [] {});
    KitEnvironment::setOverrides(&panel, {.services = &traffic.services.services});
    EXPECT_TRUE(panel.showsPlaceholder());
    EXPECT_TRUE(panel.actionTitles().empty());

    FlowNode editor;
    editor.id = bundle / "Ed.app";
    editor.name = "Ed";
    editor.bundlePath = bundle / "Ed.app";
    editor.totalDown = 1000;
    editor.downBps = 1572864;
    editor.upBps = 1536;
    panel.setNode(editor);
    EXPECT_EQ(panel.actionTitles(), (std::vector<QString>{"Reveal", "Quit", "Copy Path"}));
    const auto rows = panel.detailRows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], (std::pair<QString, QString>{"Download", "1.0 KB"}));
    EXPECT_EQ(rows[2], (std::pair<QString, QString>{"Now", "↓ 1.5M  ↑ 2K"}));
    EXPECT_EQ(rows[3], (std::pair<QString, QString>{"Version", "4.2"}));
    EXPECT_EQ(rows[4].first, "Path");

    FlowNode plain;
    plain.id = "/usr/bin/fetch";
    plain.name = "fetch";
    plain.pids = {20};
    panel.setNode(plain);
    EXPECT_EQ(panel.actionTitles(), std::vector<QString>{"Quit"});
    EXPECT_EQ(panel.detailRows().size(), 3u) << "no version or path without a bundle";

    FlowNode rest = plain;
    rest.id = "unidentified";
    panel.setNode(rest);
    EXPECT_TRUE(panel.actionTitles().empty()) << "nothing to quit in everything else";

    FlowNode host;
    host.id = "a|h";
    host.kind = FlowNode::Kind::host;
    host.name = "h.example";
    host.remote = "[fe80::1]:443";
    panel.setNode(host);
    EXPECT_EQ(panel.actionTitles(), (std::vector<QString>{"Copy Host", "Copy Address"}));
    EXPECT_EQ(panel.detailRows(), (std::vector<std::pair<QString, QString>>{{"Endpoint", "[fe80::1]:443"},
                                                                            {"Port", "443"},
                                                                            {"State", "Established"},
                                                                            {"Resolved", "h.example"}}));
    host.remote.reset();
    panel.setNode(host);
    EXPECT_EQ(panel.actionTitles(), std::vector<QString>{"Copy Host"});
    EXPECT_EQ(panel.detailRows().size(), 2u);
    EXPECT_EQ(TrafficDetailPanel::portSuffix("192.0.2.7:8080"), ":8080");
    EXPECT_EQ(TrafficDetailPanel::bundleShortVersion(bundle / "missing.app"), "—");
}

TEST(TrafficDetailPanelTest, AQuitConfirmedAfterTheNodeWentAwayDoesNothing) {
    Traffic traffic;
    auto window = std::make_unique<QWidget>();
    window->resize(600, 500);
    auto* panel = new TrafficDetailPanel(traffic.model.process(), [] {}, window.get());
    KitEnvironment::setOverrides(window.get(), {.services = &traffic.services.services});
    FlowNode mail;
    mail.id = "/Applications/Mail.app";
    mail.name = "Mail";
    mail.pids = {10, 11};
    panel->setNode(mail);
    window->show();
    panel->actionButton("Quit")->click();
    ASSERT_TRUE(panel->confirmation());
    EXPECT_EQ(panel->confirmation()->titleLabel()->text(), "Quit Mail?");
    panel->setNode(std::nullopt);
    EXPECT_EQ(panel->confirmation()->titleLabel()->text(), "Quit this app?");
    panel->confirmation()->confirm();
    EXPECT_TRUE(traffic.processes.calls.empty());

    panel->setNode(mail);
    panel->actionButton("Quit")->click();
    panel->confirmation()->confirm();
    ASSERT_EQ(traffic.processes.calls.size(), 1u);
    EXPECT_EQ(traffic.processes.calls[0].processes, (std::vector<ProcessToken>{{10, 5010}, {11, 5011}}));
}

// MARK: - Connections table and bars

TEST(NetworkProtectTableTest, RowsShowRatesHostsAndBarsAgainstTheBusiestApp) {
    Traffic traffic;
    NetworkProtectTable table(traffic.model.network(), 92, 58, 70);
    const auto rows = table.rowTexts();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(table.countText(), "(3)");
    EXPECT_EQ(rows[0].hosts, "mx.example  +1");
    EXPECT_EQ(rows[0].status, "Monitored");
    EXPECT_EQ(rows[0].down, "2K");
    EXPECT_EQ(rows[0].up, "500");
    EXPECT_DOUBLE_EQ(rows[0].barFill, 1);
    EXPECT_DOUBLE_EQ(rows[1].barFill, 0.4);
    EXPECT_EQ(rows[2].hosts, "—");

    traffic.model.network().setUsage({});
    EXPECT_TRUE(table.showsEmptyMessage());
    EXPECT_EQ(table.countText(), "(0)");
    EXPECT_TRUE(table.rowTexts().empty());

    auto idle = app("a", "a", {}, 0, 0);
    traffic.model.network().setUsage({idle});
    EXPECT_DOUBLE_EQ(table.rowTexts()[0].barFill, 0) << "every rate 0: the scale is 1 and only the track shows";
}

TEST(NetworkProtectTableTest, HostsAreNamedOnceInFirstSeenOrder) {
    NetworkTabState state;
    state.setSockets({connection(1, "[2001:db8::1]:443"), connection(1, "[2001:db8::1]:8443"),
                      connection(1, "198.51.100.4:80"), connection(2, "192.0.2.1:1"), listener(1, 3000)});
    state.setDnsNames({{"198.51.100.4", "www.example"}});
    const auto hosts = NetworkProtectTable::hosts(app("x", "x", {1}, 0, 0), state);
    EXPECT_EQ(hosts, (std::vector<std::string>{"2001:db8::1", "www.example"}));
    EXPECT_TRUE(NetworkProtectTable::hosts(app("y", "y", {}, 0, 0), state).empty());
    EXPECT_EQ(NetworkProtectTable::hostsText({"a", "b", "c"}), "a  +2");
}

TEST(DownUpBarTest, FillsItsShareOfTheScaleInTheRatioOfItsParts) {
    test::ensureApp();
    struct Case {
        double down, up, scale, filled, downPart;
    };
    for (const Case& c : {Case{3, 1, 8, 50, 37.5}, Case{30, 10, 8, 100, 75}, Case{0, 0, 1, 0, 0}, Case{5, 5, 0, 0, 0}}) {
        DownUpBar bar(c.down, c.up, c.scale, "x", "y");
        EXPECT_DOUBLE_EQ(bar.filledWidth(100), c.filled);
        EXPECT_DOUBLE_EQ(bar.downWidth(100), c.downPart);
        EXPECT_DOUBLE_EQ(bar.upWidth(100), c.filled - c.downPart);
    }
    EXPECT_EQ(DownUpBar(1, 2, 3, "Mail", "Down 1, up 2").accessibleValue(), "Down 1, up 2");
}

// MARK: - Usage view

TEST(NetworkUsageViewTest, ListsTheEightLargestAndSumsEveryApp) {
    Traffic traffic;
    test::TempFolder folder;
    auto history = std::make_shared<NetworkHistoryStore>(folder / "network-history.json");
    const Date at = std::chrono::system_clock::now();
    std::vector<AppBandwidth> twelve;
    for (int i = 1; i <= 12; ++i) {
        twelve.push_back(app("/bin/app" + std::to_string(i), "app" + std::to_string(i), {i}, i * 100, 0));
        twelve.back().totalDownBytes = static_cast<std::uint64_t>(i) * 100;
    }
    twelve[2].localDownBytes = 300;  // app3's traffic stayed on this computer
    history->recordApps({}, at - 1s);
    history->recordApps(twelve, at);
    NetworkUsageView view(traffic.model.network());
    EXPECT_TRUE(view.shown().emptyMessage) << "no history yet";
    EXPECT_EQ(view.shown().total, "0 B");
    EXPECT_FALSE(view.gauge()->splitDegrees());
    traffic.model.network().setHistory(history);
    const auto& shown = view.shown();
    ASSERT_EQ(shown.appNames.size(), 8u);
    EXPECT_EQ(shown.appNames.front(), "app12");
    EXPECT_EQ(shown.appTotals.front(), "1.2 KB");
    EXPECT_DOUBLE_EQ(shown.barFills.back(), 500.0 / 1200);
    EXPECT_EQ(shown.down, "7.8 KB") << "all twelve apps count";
    EXPECT_EQ(shown.local, "300 B") << "named \"This computer\"";
    EXPECT_EQ(shown.network, "7.5 KB") << "the rest crossed the network";
    EXPECT_TRUE(test::findText(&view, QStringLiteral("This computer")));
    EXPECT_EQ(shown.placeholders, 3);
    EXPECT_EQ(view.gauge()->splitDegrees(), 360.0) << "download only: the green arc spans the half ring";

    std::vector<QString> ranges;
    for (QAction* action : view.rangeMenu()->menu()->actions()) ranges.push_back(action->text());
    EXPECT_EQ(ranges, (std::vector<QString>{"1 hour", "24 hours", "Week", "Month"}));
    EXPECT_EQ(view.rangeMenu()->shownLabel(), "24 hours");
    view.rangeMenu()->menu()->actions()[2]->trigger();
    EXPECT_EQ(view.range(), NetRange::week);
    EXPECT_EQ(TotalGauge(1, 1).splitDegrees(), 270.0);
}

// MARK: - Page

TEST(DesktopNetworkViewTest, TheSummaryFollowsTheSocketsAndUsage) {
    Traffic traffic;
    DesktopNetworkView page(traffic.model.network(), traffic.model.process(), traffic.model.vitals());
    EXPECT_EQ(page.section(), NetworkSection::traffic);
    EXPECT_TRUE(qobject_cast<TrafficMonitorView*>(page.sectionContent()));
    EXPECT_EQ(page.subtitle(), "3 active apps · 1 listening · 3 connections · live");
    EXPECT_EQ(PageChrome::of(&page)->modifier().subtitle, page.subtitle());
    QWidget* subtabs = PageChrome::of(&page)->modifier().subtabs;
    traffic.model.network().setSockets({});
    EXPECT_EQ(PageChrome::of(&page)->modifier().subtitle, "3 active apps · 0 listening · live");
    EXPECT_EQ(PageChrome::of(&page)->modifier().subtabs, subtabs) << "the toolbar stays while the summary changes";
    traffic.model.network().setUsage({});
    EXPECT_EQ(PageChrome::of(&page)->modifier().subtitle, "0 active apps · 0 listening · live");
}

TEST(DesktopNetworkViewTest, TheSwitchPicksTheSectionAndRescanReachesTheService) {
    Traffic traffic;
    DesktopNetworkView page(traffic.model.network(), traffic.model.process(), traffic.model.vitals());
    auto* sections = page.sectionSwitch();
    ASSERT_TRUE(sections);
    EXPECT_EQ(sections->labels(), (QStringList{"Traffic Monitor", "Connections", "Bandwidth"}));
    QTest::mouseClick(sections, Qt::LeftButton, {}, sections->segmentRect(1).center().toPoint());
    EXPECT_EQ(page.section(), NetworkSection::connections);
    EXPECT_TRUE(page.sectionContent()->findChild<NetworkProtectTable*>());
    QTest::mouseClick(sections, Qt::LeftButton, {}, sections->segmentRect(2).center().toPoint());
    EXPECT_TRUE(page.sectionContent()->findChild<NetworkUsageView*>());

    // No services: nothing happens.
    page.rescanButton()->click();
    EXPECT_TRUE(traffic.services.calls.empty());
    KitEnvironment::setOverrides(&page, {.services = &traffic.services.services});
    page.rescanButton()->click();
    EXPECT_EQ(traffic.services.calls, (std::vector<std::string>{"network.refreshSockets", "network.refreshUsage"}));
    traffic.model.network().setScanning(true);
    EXPECT_TRUE(page.rescanButton()->isScanning());
    traffic.model.network().setScanning(false);
    EXPECT_FALSE(page.rescanButton()->isScanning());
    EXPECT_EQ(networkSectionFromRaw("Bandwidth"), NetworkSection::bandwidth);
    EXPECT_FALSE(networkSectionFromRaw("Other"));
}

// MARK: - Stacked chart

TEST(TrafficStackedAreasTest, SamplesEachNewUsageListAndStopsDrawingOnceSettled) {
    Traffic traffic;
    traffic.model.network().pushUsageHistory(traffic.usage, 60);
    traffic.model.network().pushUsageHistory(traffic.usage, 60);
    QWidget window;
    window.resize(400, 200);
    auto* chart = new TrafficStackedAreas(traffic.model.network(), {"/Applications/Mail.app", "/usr/bin/fetch"}, 300, &window);
    double clock = 1000;
    chart->setClock([&] { return clock; });
    chart->resize(400, 116);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(chart->series().samples().size(), 2u) << "seeded from the rate histories";
    EXPECT_FALSE(chart->isAnimating());

    clock = 1002;
    auto busier = traffic.usage;
    busier[0].downBps = 9000;
    traffic.model.network().setUsage(busier);
    EXPECT_EQ(chart->series().samples().size(), 3u);
    EXPECT_TRUE(chart->isAnimating());
    EXPECT_EQ(chart->currentBands().size(), 2u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !chart->isAnimating(); }, 3000)) << "settles a second after the sample";

    // Under Reduce Motion a sample draws a still picture.
    KitEnvironment::setOverrides(&window, {.reduceMotion = true});
    busier[0].downBps = 100;
    traffic.model.network().setUsage(busier);
    EXPECT_FALSE(chart->isAnimating());
    // Hidden: samples still come in, nothing animates.
    KitEnvironment::setOverrides(&window, {});
    window.hide();
    busier[0].downBps = 200;
    traffic.model.network().setUsage(busier);
    EXPECT_FALSE(chart->isAnimating());
    EXPECT_EQ(chart->series().samples().size(), 5u);
}

TEST(TrafficColorTest, ThePaletteByIndex) {
    EXPECT_EQ(trafficColor(""), tokens::accentText);
    EXPECT_EQ(trafficColor("a"), tokens::amberText2);
}

}  // namespace
}  // namespace vantry
