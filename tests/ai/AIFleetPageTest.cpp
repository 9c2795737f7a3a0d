#include "AIPagesFixture.h"

#include "ui/views/ChildSwap.h"

#include <QApplication>

namespace vantry {
namespace aiFleetPageTest {
namespace {

using namespace aipagestest;

// MARK: - Fleet

class FleetTest : public AIPagesTest {
protected:
    static TrackedProcess agent(std::int32_t pid, std::string name, std::vector<std::int32_t> chain = {}) {
        TrackedProcess p;
        p.pid = pid;
        p.startTime = 1000 + static_cast<std::uint64_t>(pid);
        p.uid = 1000;
        p.spawner.name = std::move(name);
        p.spawner.kind = SpawnerKind::agent;
        p.spawnerChain = std::move(chain);
        p.agent.isAgent = true;
        // A made-up program under the sandbox: the page's look at it never
        // reaches this machine.
        p.executablePath = test::TestEnvironment::sandbox() + "/root/home/me/.local/bin/agent";
        return p;
    }
    static TrackedProcess mcp(std::int32_t pid) {
        TrackedProcess p = agent(pid, "mcp-server");
        p.spawner.kind = SpawnerKind::user;
        p.agent.role = AgentRole::mcpServer;
        p.ppid = 1;
        return p;
    }
    // The section captions shown, in order.
    static QStringList eyebrows(const QWidget& view) {
        QStringList labels;
        for (const VitalEyebrow* eyebrow : view.findChildren<VitalEyebrow*>())
            if (eyebrow->isVisibleTo(view.window())) labels << eyebrow->label();
        return labels;
    }
    FleetPageContext context() {
        FleetPageContext c;
        c.ai = &state;
        c.process = &process;
        c.home = "/home/me";
        c.user = 1000;
        c.adopted = [](const TrackedProcess& p, const std::vector<TrackedProcess>&) { return p.ppid == 1; };
        return c;
    }
};

TEST_F(FleetTest, NothingRunningShowsTheEmptyStateAndNoProviderPicker) {
    DesktopFleetView view(context());
    host(view);
    EXPECT_TRUE(findText(&view, "No AI agents running"));
    EXPECT_FALSE(view.providerPicker());
    ASSERT_TRUE(view.layoutPicker());
    EXPECT_EQ(view.layoutPicker()->labels(), (QStringList{"Grouped", "By state", "Split"}));
    EXPECT_FALSE(view.selected());
}

// The page is built again at every snapshot. What it builds shows at once:
// a press arriving before the next turn of the event loop finds the tabs
// where they were, not an empty page.
TEST_F(FleetTest, WhatARebuildMakesShowsAtOnce) {
    DesktopFleetView view(context());
    host(view);
    const std::vector<std::pair<const char*, std::function<void()>>> rebuilds{
        {"a first agent", [&] { process.setSnapshot(ProcessSnapshot(Date{}, {agent(10, "Claude Code"), mcp(30)})); }},
        {"another agent", [&] { process.setSnapshot(ProcessSnapshot(Date{}, {agent(10, "Claude Code"), agent(20, "Codex CLI")})); }},
        {"another layout", [&] { view.layoutPicker()->pressAccessiblePart(2); }},
        {"nothing running", [&] { process.setSnapshot(ProcessSnapshot(Date{}, {})); }},
    };
    for (const auto& [what, rebuild] : rebuilds) {
        SCOPED_TRACE(what);
        const ModeStrip* before = view.layoutPicker();
        rebuild();
        // No event processed since: the old strip has gone, its successor must show.
        ASSERT_TRUE(view.layoutPicker());
        EXPECT_NE(view.layoutPicker(), before);
        EXPECT_TRUE(view.layoutPicker()->isVisible());
        for (QWidget* part : view.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!part->property("vantryRetired").toBool()) {
                EXPECT_TRUE(part->isVisible()) << part->metaObject()->className();
            }
        }
    }
}

// A rebuild keeps the keyboard on the control it was on (found again by its
// kind and name in what is built anew), not wherever hiding the old one
// would have sent it; a control that went hands it to the page's first.
TEST_F(FleetTest, ARebuildKeepsTheKeyboardOnItsControl) {
    DesktopFleetView view(context());
    host(view);
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    process.setSnapshot(ProcessSnapshot(Date{}, {agent(10, "Claude Code"), agent(20, "Codex CLI"), mcp(30)}));
    auto stops = [&view] {
        std::vector<QWidget*> found;
        for (QWidget* each : view.findChildren<QWidget*>())
            if ((each->focusPolicy() & Qt::TabFocus) && each->isVisible() && !ChildSwap::isRetired(each) &&
                !each->accessibleName().isEmpty())
                found.push_back(each);
        return found;
    };
    auto kindAndName = [](const QWidget* widget) {
        return QString::fromLatin1(widget->metaObject()->className()) + " " + widget->accessibleName();
    };
    const std::size_t count = stops().size();
    ASSERT_GE(count, 2u);
    for (const std::size_t at : {count - 1, count / 2, std::size_t{0}}) {
        QWidget* held = stops().at(at);
        held->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), held);
        const QString was = kindAndName(held);
        process.setSnapshot(ProcessSnapshot(Date{}, {agent(10, "Claude Code"), agent(20, "Codex CLI"), mcp(30)}));
        QWidget* now = QApplication::focusWidget();
        ASSERT_TRUE(now) << was.toStdString();
        EXPECT_NE(now, held) << "the page was not built anew";
        EXPECT_FALSE(ChildSwap::isRetired(now)) << was.toStdString();
        EXPECT_TRUE(view.isAncestorOf(now)) << was.toStdString();
        EXPECT_EQ(kindAndName(now), was);
    }
    // The agent whose row had it ends: the page's first control has it.
    const QString gone = kindAndName(stops().back());
    stops().back()->setFocus(Qt::TabFocusReason);
    process.setSnapshot(ProcessSnapshot(Date{}, {}));
    QWidget* now = QApplication::focusWidget();
    ASSERT_TRUE(now);
    EXPECT_TRUE(view.isAncestorOf(now)) << gone.toStdString();
    EXPECT_FALSE(ChildSwap::isRetired(now));
}

TEST_F(FleetTest, TheProviderPickerCountsEverythingAndFilters) {
    state.setInstalledAgents({{"home:.cursor", "Cursor", "~/.cursor", InstalledAgent::Kind::ide, "/home/me/.cursor"}});
    process.setSnapshot(ProcessSnapshot(Date{}, {agent(10, "Kiro"), mcp(30)}));
    DesktopFleetView view(context());
    host(view);
    ASSERT_TRUE(view.providerPicker());
    EXPECT_EQ(view.providerPicker()->labels(), (QStringList{"All  2", "Cursor  1", "Kiro  1"}));
    EXPECT_EQ(eyebrows(view), (QStringList{"AGENTS", "ORPHANS", "INSTALLED"}));
    view.setSelectedProduct("Kiro");
    QCoreApplication::processEvents();
    EXPECT_EQ(eyebrows(view), QStringList{"AGENTS"});
    EXPECT_EQ(view.data().shownInstances.size(), 1u);
    EXPECT_EQ(view.providerPicker()->selected(), 2);
    view.setSelectedProduct("");
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.selectedProduct());
    EXPECT_EQ(eyebrows(view), (QStringList{"AGENTS", "ORPHANS", "INSTALLED"}));
}

TEST_F(FleetTest, TheSplitDetailFallsBackWhenTheSelectedInstanceEnds) {
    state.setInstalledAgents({{"home:.cursor", "Cursor", "~/.cursor", InstalledAgent::Kind::ide, "/home/me/.cursor"}});
    process.setSnapshot(ProcessSnapshot(Date{}, {agent(10, "Claude Code"), agent(11, "node", {10}), mcp(30)}));
    DesktopFleetView view(context());
    host(view);
    EXPECT_EQ(view.selected(), 10);
    EXPECT_EQ(ai.count("usage"), 1);
    EXPECT_EQ(ai.count("installed"), 1);
    view.setMode(DesktopFleetView::Mode::split);
    EXPECT_EQ(view.splitDetail(), "instance");
    process.setSnapshot(ProcessSnapshot(Date{}, {mcp(30)}));
    EXPECT_EQ(view.splitDetail(), "orphans");
    process.setSnapshot(ProcessSnapshot(Date{}, {}));
    EXPECT_EQ(view.splitDetail(), "installed");
    state.setInstalledAgents({});
    process.setSnapshot(ProcessSnapshot(Date{}, {agent(20, "Codex CLI")}));
    EXPECT_EQ(view.splitDetail(), "placeholder");
    EXPECT_EQ(view.selected(), 10);  // never cleared
}

TEST_F(FleetTest, ReapAsksWithEscapeCancellingAndReapsTheConfirmedToken) {
    process.setSnapshot(ProcessSnapshot(Date{}, {agent(10, "Claude Code"), mcp(30)}));
    DesktopFleetView view(context());
    host(view);
    auto* row = view.findChild<FleetOrphanRow*>();
    ASSERT_TRUE(row);
    EXPECT_DOUBLE_EQ(row->reapOpacity(), 0.55);
    QEvent enter(QEvent::HoverEnter);
    QCoreApplication::sendEvent(row, &enter);
    EXPECT_DOUBLE_EQ(row->reapOpacity(), 1.0);

    row->reapButton()->click();
    ASSERT_TRUE(row->dialog());
    EXPECT_TRUE(processes.calls.empty());
    // Return is never the default; Escape cancels.
    QTest::keyClick(row->dialog(), Qt::Key_Return);
    EXPECT_TRUE(processes.calls.empty());
    QTest::keyClick(row->dialog(), Qt::Key_Escape);
    QTest::qWait(10);
    EXPECT_FALSE(row->dialog());
    EXPECT_TRUE(processes.calls.empty());

    row->reapButton()->click();
    ASSERT_TRUE(row->dialog());
    row->dialog()->confirm();
    ASSERT_EQ(processes.calls.size(), 1u);
    EXPECT_EQ(processes.calls[0].what, "reapOrphanGroup");
    EXPECT_EQ(processes.calls[0].processes, (std::vector<ProcessToken>{{30, 1030}}));
}

// The confirmation came up for one process; by the time the owner says yes
// the helper has a live parent again or its pid names another process.
TEST_F(FleetTest, AReapConfirmedAfterTheOrphanChangedEndsNothing) {
    process.setSnapshot(ProcessSnapshot(Date{}, {mcp(30), mcp(31)}));
    DesktopFleetView view(context());
    host(view);
    auto rows = view.findChildren<FleetOrphanRow*>();
    ASSERT_EQ(rows.size(), 2u);
    rows[0]->reapButton()->click();
    rows[1]->reapButton()->click();
    QPointer<ConfirmationDialog> first = rows[0]->dialog();
    QPointer<ConfirmationDialog> second = rows[1]->dialog();
    ASSERT_TRUE(first && second);
    auto readopted = mcp(30);
    readopted.ppid = 400;
    auto reused = mcp(31);
    reused.startTime = 9999;
    process.setSnapshot(ProcessSnapshot(Date{}, {readopted, reused}));
    first->confirm();
    second->confirm();
    EXPECT_TRUE(processes.calls.empty());
    view.reapAllOrphans({AgentOrphan{30, 1030, "mcp-server"}, AgentOrphan{31, 1031, "mcp-server"}});
    EXPECT_TRUE(processes.calls.empty());
}

TEST_F(FleetTest, ReapAllSendsTheListedOrphansAndCancelSendsNothing) {
    process.setSnapshot(ProcessSnapshot(Date{}, {mcp(30), mcp(31)}));
    DesktopFleetView view(context());
    host(view);
    auto press = [&](const char* name) {
        auto* button = view.header()->findChild<QAbstractButton*>(name);
        ASSERT_TRUE(button) << name;
        button->click();
        QTest::qWait(10);
        // A slow rebuild can outlast the wait; the new header shows on a later turn.
        for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    };
    press("reapOrphans");
    EXPECT_TRUE(view.confirmingReapAll());
    EXPECT_TRUE(findText(view.header(), "Reap 2?"));
    press("cancelReapAll");
    EXPECT_FALSE(view.confirmingReapAll());
    EXPECT_TRUE(processes.calls.empty());
    press("reapOrphans");
    press("reapAll");
    EXPECT_FALSE(view.confirmingReapAll());
    ASSERT_EQ(processes.calls.size(), 1u);
    EXPECT_EQ(processes.calls[0].what, "reapOrphans");
    EXPECT_EQ(processes.calls[0].processes, (std::vector<ProcessToken>{{30, 1030}, {31, 1031}}));
}

// Cards are made as they scroll into view, and a new scan keeps as many.
TEST_F(FleetTest, ALongFleetIsBuiltAsItScrolls) {
    std::vector<TrackedProcess> processes;
    for (int i = 0; i < 40; ++i) processes.push_back(agent(100 + i, "agent"));
    process.setSnapshot(ProcessSnapshot(Date{}, processes));
    DesktopFleetView view(context());
    host(view);
    auto leadRows = [&] { return view.content()->findChildren<FleetLeadRow*>().size(); };
    const auto first = leadRows();
    EXPECT_LT(first, 40);
    auto* scroll = qobject_cast<QScrollArea*>(view.content());
    ASSERT_TRUE(scroll);
    for (int i = 0; i < 10 && leadRows() < 40; ++i) {
        QCoreApplication::processEvents();
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    }
    EXPECT_EQ(leadRows(), 40);
    process.setSnapshot(ProcessSnapshot(Date{}, processes));
    QCoreApplication::processEvents();
    EXPECT_EQ(leadRows(), 40);
}

TEST_F(FleetTest, TheHeaderCountsAndTheUsageSummary) {
    auto idle = agent(20, "Codex CLI");
    idle.idleSeconds = 400;
    process.setSnapshot(ProcessSnapshot(Date{}, {agent(10, "Claude Code"), idle, mcp(30)}));
    AgentUsageReport usage;
    usage.todayTokens = 2'345'678;
    usage.todayUSD = 12.5;
    usage.lastHourUSD = 0.004;
    state.setAgentUsage(usage);
    DesktopFleetView view(context());
    host(view);
    QStringList spoken;
    for (QWidget* child : view.header()->findChildren<QWidget*>())
        if (!child->accessibleName().isEmpty()) spoken << child->accessibleName();
    EXPECT_TRUE(spoken.contains("2 agents"));
    EXPECT_TRUE(spoken.contains("1 active"));
    EXPECT_TRUE(spoken.contains("1 idle"));
    EXPECT_TRUE(spoken.contains("1 orphans"));
    EXPECT_FALSE(findText(view.header(), QStringLiteral("~") + QString::fromStdString(formatUSD(0.004, currentLocale())) + "/hr"));
    EXPECT_TRUE(view.usageToolTip().startsWith("Today: 2345678 tokens"));
}

// The header's counts and usage share one line while the page holds them;
// on a narrow page the usage goes under the counts and the reap control
// stays inside the card, so the page never needs more than its width.
TEST_F(FleetTest, TheHeaderWrapsOnANarrowPage) {
    process.setSnapshot(ProcessSnapshot(Date{}, {agent(10, "Claude Code"), agent(20, "Codex CLI"), mcp(30)}));
    AgentUsageReport usage;
    usage.todayTokens = 18'400'000;
    usage.todayUSD = 14.82;
    usage.todayInput = 100;
    usage.todayCacheRead = 900;
    usage.lastHourUSD = 2.35;
    state.setAgentUsage(usage);
    DesktopFleetView view(context());
    host(view);
    auto find = [&](const QString& spoken) -> QWidget* {
        for (QWidget* child : view.header()->findChildren<QWidget*>())
            if (child->accessibleName().startsWith(spoken)) return child;
        return nullptr;
    };
    QWidget* agents = find("2 agents");
    QWidget* summary = find("18400000 tokens today");
    QWidget* reap = view.header()->findChild<QWidget*>(QStringLiteral("reapOrphans"));
    ASSERT_TRUE(agents && summary && reap);
    auto centre = [&](QWidget* w) { return w->mapTo(view.header(), w->rect().center()).y(); };
    EXPECT_NEAR(centre(summary), centre(agents), 4);

    view.resize(620, 800);
    QCoreApplication::processEvents();
    EXPECT_LE(view.minimumSizeHint().width(), 620);
    EXPECT_LE(view.header()->width(), 620);
    EXPECT_GT(summary->mapTo(view.header(), QPoint(0, 0)).y(), agents->mapTo(view.header(), QPoint(0, agents->height())).y());
    EXPECT_LE(reap->mapTo(view.header(), QPoint(reap->width(), 0)).x(), view.header()->width());
}

// On a narrow page the split's detail keeps its lead row whole: the
// sidebar gives up width before the figures at the row's end leave the card.
TEST_F(FleetTest, TheSplitDetailKeepsItsFiguresOnANarrowPage) {
    process.setSnapshot(ProcessSnapshot(
        Date{}, {agent(10, "Claude Code"), agent(11, "chrome-headless", {10}), agent(12, "node", {10}), mcp(30)}));
    DesktopFleetView view(context());
    host(view);
    view.setMode(DesktopFleetView::Mode::split);
    for (const int width : {1000, 705}) {
        view.resize(width, 800);
        // The sidebar's width is set as the split is laid out, then laid out again.
        for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
        const auto leads = view.content()->findChildren<FleetLeadRow*>();
        ASSERT_EQ(leads.size(), 1);
        FleetLeadRow* lead = leads.front();
        auto* area = qobject_cast<QScrollArea*>(lead->parentWidget());
        for (QWidget* up = lead; up && !area; up = up->parentWidget()) area = qobject_cast<QScrollArea*>(up);
        ASSERT_TRUE(area);
        const int right = lead->mapTo(area->viewport(), QPoint(lead->width(), 0)).x();
        EXPECT_LE(right, area->viewport()->width()) << width;
        EXPECT_GE(lead->width(), lead->minimumSizeHint().width()) << width;
        // The split never needs more than the page gives it.
        EXPECT_LE(area->parentWidget()->mapTo(&view, QPoint(area->parentWidget()->width(), 0)).x(), width) << width;
    }
}

// A page too short for the flat list scrolls it: every row keeps the
// height it needs.
TEST_F(FleetTest, AShortPageScrollsTheFlatListRatherThanSqueezingIt) {
    std::vector<TrackedProcess> processes;
    for (std::int32_t pid = 10; pid < 30; ++pid) processes.push_back(agent(pid, "Claude Code"));
    process.setSnapshot(ProcessSnapshot(Date{}, processes));
    DesktopFleetView view(context());
    host(view);
    view.setMode(DesktopFleetView::Mode::flat);
    view.resize(705, 360);
    for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
    const auto rows = view.content()->findChildren<FleetFlatProcessRow*>();
    ASSERT_FALSE(rows.empty());
    for (FleetFlatProcessRow* row : rows) EXPECT_GE(row->height(), row->sizeHint().height());
}

TEST(FleetRowsView, ChildRolesAndStatesAndSidebarSymbols) {
    test::ensureApp();
    const struct {
        std::optional<AgentRole> role;
        const char* label;
    } roles[] = {{std::nullopt, "child"}, {AgentRole::cli, "child"}, {AgentRole::mcpServer, "MCP server"},
                 {AgentRole::headlessBrowser, "headless browser"}, {AgentRole::modelRuntime, "model runtime"},
                 {AgentRole::editorHelper, "editor agent"}};
    for (const auto& c : roles) EXPECT_EQ(FleetChildRow::roleLabel(c.role), c.label);

    TrackedProcess child;
    child.cpuPct = 49.9;
    child.idleSeconds = 300;
    EXPECT_EQ(FleetChildRow(child).badge()->state(), FleetState::idle);
    EXPECT_EQ(fleetCPUColor(49.6), tokens::inkBody);
    EXPECT_EQ(fleetCPUColor(50), tokens::amberText2);
    EXPECT_EQ(fleetCPUColor(100), tokens::redText);

    TrackedProcess lead;
    lead.spawner.name = "claude";
    lead.idleSeconds = 300;
    const struct {
        double leadCPU;
        double childCPU;
        const char* symbol;
    } sidebar[] = {{50, 0, "flame.fill"}, {5, 0, "circle.fill"}, {4.9, 0, "moon.zzz.fill"}, {0, 6, "circle.fill"}};
    for (const auto& c : sidebar) {
        FleetInstance instance{lead, {child}};
        instance.lead.cpuPct = c.leadCPU;
        instance.children[0].cpuPct = c.childCPU;
        EXPECT_EQ(FleetSidebarRow(instance, false, "/home/me").statusSymbol(), c.symbol) << c.leadCPU << " " << c.childCPU;
    }
}

TEST(FleetRowsView, TheLeadRowShowsACostFromHalfACentAndTheReasonWhenFoundByBehaviour) {
    test::ensureApp();
    TrackedProcess lead;
    lead.spawner.name = "claude";
    lead.cwd = "/home/me/code/app";
    lead.agent.behavioral = true;
    FleetInstance instance{lead, {}};
    FleetLeadRow plain(instance, ProjectUsage{0.004, 0, 0}, "/home/me");
    EXPECT_FALSE(plain.costPill());
    EXPECT_FALSE(plain.detectedText());
    EXPECT_TRUE(plain.toolTip().isEmpty());
    EXPECT_EQ(plain.projectText()->text(), "code/app");
    EXPECT_FALSE(plain.childrenText());

    instance.lead.agent.reasons = {"speaks MCP", "key variable"};
    instance.lead.cwd.reset();
    instance.children.push_back(lead);
    FleetLeadRow costly(instance, ProjectUsage{0.005, 0, 0}, "/home/me");
    ASSERT_TRUE(costly.costPill());
    EXPECT_EQ(costly.costPill()->accessibleName(), "About <$0.01 estimated today");
    ASSERT_TRUE(costly.detectedText());
    EXPECT_EQ(costly.detectedText()->text(), "detected · speaks MCP");
    EXPECT_EQ(costly.toolTip(), "Classified as an agent — speaks MCP · key variable");
    EXPECT_EQ(costly.projectText()->text(), "claude");
    EXPECT_EQ(costly.childrenText()->text(), "1 children");
}

}  // namespace
}  // namespace aiFleetPageTest
}  // namespace vantry
