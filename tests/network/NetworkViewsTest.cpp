#include "NetworkViewsFixture.h"

#include "ui/views/AccessibleControl.h"


namespace vantry {
namespace networkViewsTest {
namespace {

using namespace networkviewstest;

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

    // A reading with no traffic is at rest, never still collecting.
    monitor.model.network().setUsage({});
    ASSERT_TRUE(monitor.view->chartPlaceholder());
    EXPECT_EQ(monitor.view->chartPlaceholder()->text(), "No network activity");
}

// One state at a time: the chart, the list and the page's header say
// collecting before any rates were measured, at rest after a reading with no
// traffic, and the apps once a flow is seen.
TEST(TrafficMonitorViewTest, TheChartTheListAndTheHeaderSayOneStateAtATime) {
    test::ensureApp();
    VantryModel model;
    TrafficMonitorView view(model.network(), model.process(), model.vitals());
    KitEnvironment::setOverrides(&view, {.reduceMotion = true});
    view.resize(1000, 640);
    view.show();
    DesktopNetworkView page(model.network(), model.process(), model.vitals());
    QApplication::processEvents();
    struct State {
        const char* what;
        std::function<void()> reach;
        QString chart;  // the placeholder's words; "" for a drawn chart
        QString list;   // the list's words with no rows; "" with rows
        std::string header;
    };
    const std::vector<State> states{
        {"collecting", [] {}, QStringLiteral("Collecting per-app traffic…"), QStringLiteral("Collecting per-app traffic…"),
         "Collecting traffic · 0 listening · live"},
        {"at rest", [&] { model.network().setUsage({}); }, QStringLiteral("No network activity"),
         QStringLiteral("No network activity"), "0 active apps · 0 listening · live"},
        {"a first-seen flow",
         [&] { model.network().setUsage({app("/usr/bin/fetch", "fetch", {20}, 14'850'000, 0)}); }, QString(), QString(),
         "1 active app · 0 listening · live"},
    };
    for (const auto& state : states) {
        state.reach();
        QApplication::processEvents();
        if (state.chart.isEmpty()) {
            EXPECT_FALSE(view.chartPlaceholder() && view.chartPlaceholder()->isVisible()) << state.what;
            EXPECT_EQ(view.tree().size(), 1u) << state.what;
        } else {
            ASSERT_TRUE(view.chartPlaceholder()) << state.what;
            EXPECT_EQ(view.chartPlaceholder()->text(), state.chart) << state.what;
            EXPECT_TRUE(view.tree().empty()) << state.what;
            EXPECT_EQ(view.flowList()->emptyText(), state.list) << state.what;
        }
        EXPECT_EQ(page.subtitle(), state.header) << state.what;
    }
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
    EXPECT_EQ(monitor.view->chartSpokenValue(), "Down 1.6M, up 35K, last 5 min");
    // The strip sums the rows under it (2,000 + 1,000 + 10 B/s; 30.1 kB in
    // all, written as whole kilobytes), whatever the interfaces read.
    EXPECT_EQ(monitor.view->statsStrip()->downRate(), "3 kB/s");
    EXPECT_EQ(monitor.view->statsStrip()->downTotal(), "30 kB");
    EXPECT_EQ(monitor.view->statsStrip()->upTotal(), "5 kB");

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

// A vitals sample moves the machine's history every 2 s: the chart and its
// spoken value follow it, but the apps' tree is derived again only by what it
// shows (usage, sockets, names, processes), never by a sample.
TEST(TrafficMonitorViewTest, AVitalsSampleFollowsTheHistoryWithoutDerivingTheTreeAgain) {
    Monitor monitor;
    const auto chartValue = [&] {
        const auto* chart = dynamic_cast<const AccessibleControl*>(monitor.view->chartBlock());
        return chart ? chart->accessibleValue() : QStringLiteral("not a control");
    };
    EXPECT_EQ(chartValue(), "Collecting traffic");
    Date at = monitor.now - 10s;
    for (int i = 0; i < 5; ++i, at += 2s) monitor.history->recordGlobal(at, 1572864, 35000);

    struct Case {
        const char* what;
        std::function<void()> signal;
        int derivations;
    };
    int sample = 0;
    const std::vector<Case> cases{
        {"a vitals sample", [&] {
             VitalsSnapshot now;
             now.netDownBps = 1000 + ++sample;
             monitor.model.vitals().setNow(now);
         }, 0},
        {"another vitals sample", [&] {
             VitalsSnapshot now;
             now.netDownBps = 1000 + ++sample;
             monitor.model.vitals().setNow(now);
         }, 0},
        {"new usage", [&] { monitor.model.network().setUsage({monitor.usage[1], monitor.usage[0]}); }, 1},
        {"new sockets", [&] { monitor.model.network().setSockets({connection(10, "198.51.100.4:443")}); }, 1},
        {"a process scan", [&] {
             monitor.model.process().setSnapshot(ProcessSnapshot(Date{}, {process(10, "/usr/bin/mail")}));
         }, 1},
    };
    for (const Case& c : cases) {
        const int before = monitor.view->treeDerivations();
        c.signal();
        EXPECT_EQ(monitor.view->treeDerivations() - before, c.derivations) << c.what;
    }
    // The samples still reached the series and what the chart says.
    EXPECT_EQ(monitor.view->series().size(), 4u);
    EXPECT_EQ(chartValue(), "Down 1.6M, up 35K, last 5 min");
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
    EXPECT_EQ(rows[0], (std::pair<QString, QString>{"Download", "1 kB"}));
    EXPECT_EQ(rows[2], (std::pair<QString, QString>{"Now", "↓ 1.6M  ↑ 2K"}));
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

}  // namespace
}  // namespace networkViewsTest
}  // namespace vantry
