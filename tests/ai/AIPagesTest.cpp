#include "ai/AIUsageFigures.h"
#include "ai/services/AIServicing.h"
#include "ai/services/AIState.h"
#include "ai/views/AIResidueView.h"
#include "ai/views/AISectionView.h"
#include "ai/views/AIUsageHeader.h"
#include "ai/views/DesktopFleetView.h"
#include "ai/views/FleetRows.h"
#include "ai/views/TranscriptsView.h"
#include "model/services/AppServices.h"
#include "monitoring/services/ProcessState.h"
#include "ui/ValueFormatting.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/DeltaPill.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/ModeStrip.h"
#include "ui/views/SegmentedMeter.h"
#include "ui/views/StatCard.h"
#include "ui/views/TintPillButton.h"
#include "ui/views/VantryButton.h"
#include "ui/views/VitalEyebrow.h"
#include "support/RecordingServices.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <fstream>

namespace vantry {
namespace {

using namespace std::chrono_literals;
using test::findButton;
using test::findText;

class RecordingAI final : public AIServicing {
public:
    std::vector<std::string> calls;
    std::vector<AIResidueItem> lastItems;
    void refreshAgentUsage() override { calls.push_back("usage"); }
    void refreshInstalledAgents() override { calls.push_back("installed"); }
    void refreshResidue() override { calls.push_back("residue"); }
    void reclaimCaches(const std::vector<AIResidueItem>& items) override {
        calls.push_back("reclaim");
        lastItems = items;
    }
    void archiveTranscripts(const std::vector<AIResidueItem>& items) override {
        calls.push_back("archive");
        lastItems = items;
    }
    void removeTranscript(const std::string& path) override { calls.push_back("remove " + path); }
    long count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }
};

constexpr std::int64_t GB = 1'073'741'824;

AIResidueItem item(std::string tool, AIResidueKind kind, AIResidueAction action, double gigabytes) {
    return {"/h/" + tool, tool, "/h/" + tool, kind, action, static_cast<std::int64_t>(gigabytes * GB), "~/" + tool};
}

class AIPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        services.ai = &ai;
        services.processes = &processes;
    }
    template <class Page>
    void host(Page& page, bool withServices = true) {
        if (withServices) KitEnvironment::setOverrides(&page, {.services = &services});
        page.resize(1000, 800);
        page.show();
        QCoreApplication::processEvents();
    }
    AIState state;
    ProcessState process;
    RecordingAI ai;
    test::RecordingProcesses processes;
    AppServices services;
};

// MARK: - Usage header

TEST_F(AIPagesTest, TheHeaderShowsDashesUntilReportsArriveAndThenTheirFigures) {
    AIUsageHeader header(state, process);
    host(header);
    EXPECT_EQ(header.amount()->text(), "—");
    EXPECT_FALSE(header.trend());
    EXPECT_FALSE(header.cacheGauge());
    EXPECT_TRUE(header.stats().empty());
    EXPECT_FALSE(header.modelMeter());
    ASSERT_EQ(header.footprintValues().size(), 3u);
    EXPECT_EQ(header.footprintValues()[0]->text(), "—");
    EXPECT_EQ(header.footprintValues()[2]->text(), "0");

    AgentUsageReport usage;
    usage.todayUSD = 1;
    usage.weekUSD = 7;
    usage.todayTokens = 1'260'000;
    usage.todayCacheRead = 499;
    usage.todayInput = 501;
    usage.lastHourUSD = 0.25;
    usage.block5hUSD = 12.5;
    usage.byModel = {{"sonnet", 0.4}, {"opus", 0.6}};
    state.setAgentUsage(usage);
    state.setResidue(AIResidueReport{{item("npx", AIResidueKind::caches, AIResidueAction::reclaim, 1.2),
                                      item("hf", AIResidueKind::models, AIResidueAction::manage, 40)},
                                     Date{}});
    TrackedProcess agent;
    agent.pid = 10;
    agent.agent.isAgent = true;
    TrackedProcess other;
    other.pid = 11;
    process.setSnapshot(ProcessSnapshot(Date{}, {agent, other}));
    QCoreApplication::processEvents();

    EXPECT_EQ(header.amount()->text(), QString::fromStdString(AIUsageFigures::formatMoney(1.0, currentLocale())));
    ASSERT_TRUE(header.trend());
    EXPECT_DOUBLE_EQ(header.trend()->delta().change, 0);
    ASSERT_TRUE(header.cacheGauge());
    EXPECT_EQ(header.cacheGauge()->text(), "49%");
    ASSERT_EQ(header.stats().size(), 3u);
    EXPECT_EQ(header.stats()[0]->value(), QString::fromStdString(AIUsageFigures::formatTokens(1'260'000, currentLocale())));
    ASSERT_TRUE(header.modelMeter());
    ASSERT_EQ(header.modelMeter()->segments().size(), 2u);
    EXPECT_DOUBLE_EQ(header.modelMeter()->segments()[0].value, 0.6);
    EXPECT_EQ(header.footprintValues()[0]->text(), QString::fromStdString(formatCapacityGB(41.2)));
    EXPECT_EQ(header.footprintValues()[1]->text(), QString::fromStdString(formatCapacityGB(1.2)));
    EXPECT_EQ(header.footprintValues()[2]->text(), "1");
}

// MARK: - Footprint

TEST_F(AIPagesTest, TheFootprintIsLoadingWithoutAReportAndEmptyWithAnEmptyOne) {
    AIResidueView view(state, {});
    host(view);
    EXPECT_EQ(view.shown(), AIResidueView::Shown::loading);
    EXPECT_EQ(ai.count("residue"), 1);
    state.setResidue(AIResidueReport{{}, Date{}});
    EXPECT_EQ(view.shown(), AIResidueView::Shown::empty);
    EXPECT_TRUE(findText(&view, "No AI residue found"));
    state.setScanning(true);
    EXPECT_EQ(view.shown(), AIResidueView::Shown::loading);
}

TEST_F(AIPagesTest, SectionsGoLargestFirstAndOfferWhatTheirLeadActionAllows) {
    AIResidueView view(state, {});
    host(view);
    state.setResidue(AIResidueReport{{item("npx", AIResidueKind::caches, AIResidueAction::reclaim, 1.2),
                                      item("uv", AIResidueKind::caches, AIResidueAction::reclaim, 0.8),
                                      item("Claude", AIResidueKind::transcripts, AIResidueAction::archive, 0.3),
                                      item("hf", AIResidueKind::models, AIResidueAction::manage, 40),
                                      item("keys", AIResidueKind::config, AIResidueAction::review, 0.001)},
                                     Date{}});
    state.setScanning(true);  // a rescan does not hide the list
    ASSERT_EQ(view.shown(), AIResidueView::Shown::report);
    EXPECT_EQ(view.sectionTitles(), (QStringList{"Model weights", "Caches", "Transcripts", "Config & keys"}));
    ASSERT_TRUE(view.reclaimButton());
    EXPECT_EQ(view.reclaimButton()->text(), "Reclaim " + QString::fromStdString(formatCapacityGB(2.0)));
    EXPECT_TRUE(view.browseButton());
    EXPECT_TRUE(view.archiveButton(AIResidueKind::transcripts));
    EXPECT_FALSE(view.archiveButton(AIResidueKind::caches));

    state.setResidue(AIResidueReport{{item("keys", AIResidueKind::config, AIResidueAction::review, 1)}, Date{}});
    EXPECT_FALSE(view.reclaimButton());
}

TEST_F(AIPagesTest, ReclaimHandsTheServiceTheItemsShownWhenAskedAndCancelTouchesNothing) {
    AIResidueView view(state, {});
    host(view);
    state.setResidue(AIResidueReport{{item("npx", AIResidueKind::caches, AIResidueAction::reclaim, 1.2),
                                      item("Claude", AIResidueKind::transcripts, AIResidueAction::archive, 0.3)},
                                     Date{}});
    test::click(view.reclaimButton());
    ASSERT_TRUE(view.pending());
    EXPECT_EQ(view.pending()->id(), "reclaim");
    ASSERT_TRUE(view.dialog());
    EXPECT_EQ(view.dialog()->titleLabel()->text(), "Reclaim " + QString::fromStdString(formatCapacityGB(1.2)) + " of AI cache?");
    EXPECT_FALSE(view.dialog()->messageLabel()->text().contains("macOS"));
    view.dialog()->cancel();
    EXPECT_FALSE(view.pending());
    EXPECT_EQ(ai.count("reclaim"), 0);

    test::click(view.reclaimButton());
    // A rescan landing before the yes does not change what goes.
    state.setResidue(AIResidueReport{{item("other", AIResidueKind::caches, AIResidueAction::reclaim, 5)}, Date{}});
    ASSERT_TRUE(view.dialog());
    view.dialog()->confirm();
    EXPECT_EQ(ai.count("reclaim"), 1);
    ASSERT_EQ(ai.lastItems.size(), 1u);
    EXPECT_EQ(ai.lastItems[0].tool, "npx");
    EXPECT_FALSE(view.pending());
}

TEST_F(AIPagesTest, ArchiveAsksWithTheSectionTotalAndBrowseOpensTheSheet) {
    int browsed = 0;
    AIResidueView view(state, [&] { ++browsed; });
    host(view);
    state.setResidue(AIResidueReport{{item("Claude", AIResidueKind::transcripts, AIResidueAction::archive, 3)}, Date{}});
    test::click(view.archiveButton(AIResidueKind::transcripts));
    ASSERT_TRUE(view.dialog());
    EXPECT_EQ(view.dialog()->titleLabel()->text(),
              "Archive " + QString::fromStdString(formatCapacityGB(3)) + " of old transcripts?");
    view.dialog()->confirm();
    EXPECT_EQ(ai.count("archive"), 1);
    test::click(view.browseButton());
    EXPECT_EQ(browsed, 1);
}

TEST_F(AIPagesTest, WithoutServicesAConfirmationOnlyCloses) {
    AIResidueView view(state, {});
    host(view, false);
    state.setResidue(AIResidueReport{{item("npx", AIResidueKind::caches, AIResidueAction::reclaim, 1)}, Date{}});
    test::click(view.reclaimButton());
    ASSERT_TRUE(view.dialog());
    view.dialog()->confirm();
    EXPECT_FALSE(view.pending());
    EXPECT_TRUE(ai.calls.empty());
}

// MARK: - Section

TEST_F(AIPagesTest, TheSectionOpensOnLiveAndSwitchesLenses) {
    AIPageContext context;
    context.fleet.ai = &state;
    context.fleet.process = &process;
    context.fleet.adopted = [](const TrackedProcess&, const std::vector<TrackedProcess>&) { return false; };
    auto page = std::make_unique<AISectionView>(context);
    host(*page);
    EXPECT_EQ(page->lens(), AISectionView::Lens::live);
    EXPECT_TRUE(qobject_cast<DesktopFleetView*>(page->panel()));
    EXPECT_EQ(ai.count("residue"), 1);
    EXPECT_EQ(ai.count("usage"), 1);
    EXPECT_EQ(ai.count("installed"), 1);
    test::click(page->lensButton(AISectionView::Lens::footprint));
    QTRY_COMPARE(page->lens(), AISectionView::Lens::footprint);
    EXPECT_TRUE(qobject_cast<AIResidueView*>(page->panel()));
    test::click(page->lensButton(AISectionView::Lens::live));
    QTRY_COMPARE(page->lens(), AISectionView::Lens::live);
    EXPECT_TRUE(qobject_cast<DesktopFleetView*>(page->panel()));

    // Made again, it starts on Live and asks again.
    const long before = ai.count("residue");
    page = std::make_unique<AISectionView>(context);
    host(*page);
    EXPECT_EQ(page->lens(), AISectionView::Lens::live);
    EXPECT_EQ(ai.count("residue"), before + 1);
}

TEST_F(AIPagesTest, TheSectionDrawsWithoutServicesAndStartsNothing) {
    AIPageContext context;
    context.fleet.ai = &state;
    context.fleet.process = &process;
    AISectionView page(context);
    host(page, false);
    EXPECT_TRUE(page.header());
    EXPECT_TRUE(ai.calls.empty());
}

// MARK: - Transcripts

class TranscriptsTest : public AIPagesTest {
protected:
    std::string log(const std::string& project, const std::string& name, const std::string& prompt, int answers,
                    std::chrono::seconds age) {
        std::string text = R"({"type":"user","message":{"role":"user","content":")" + prompt + R"("}})" "\n";
        for (int i = 0; i < answers; ++i)
            text += R"({"type":"assistant","message":{"role":"assistant","content":[{"type":"text","text":"answer )" +
                    std::to_string(i) + R"("}]}})" "\n";
        const std::string path = home.write(".claude/projects/" + project + "/" + name, text);
        const auto when = std::filesystem::file_time_type::clock::now() - age;
        std::filesystem::last_write_time(path, when);
        return path;
    }
    TranscriptsContext context() {
        TranscriptsContext c;
        c.projectRoots = {home / ".claude/projects"};
        c.showError = [this](const std::string& text) { errors.push_back(text); };
        c.chooseExportPath = [this](QWidget*, const QString& proposed) -> std::optional<std::string> {
            proposedNames << proposed;
            return exportTo;
        };
        c.reveal = [this](const std::string& path) { revealed.push_back(path); };
        c.dismiss = [this] { ++dismissed; };
        return c;
    }
    static bool waitFor(TranscriptsView& view, const std::function<bool()>& done) {
        for (int i = 0; i < 300 && !done(); ++i) QTest::qWait(10);
        return done();
    }
    test::TempFolder home;
    std::vector<std::string> errors;
    QStringList proposedNames;
    std::optional<std::string> exportTo;
    std::vector<std::string> revealed;
    int dismissed = 0;
};

TEST_F(TranscriptsTest, WithoutLogsTheSheetSaysSoOnBothSides) {
    TranscriptsView view(context());
    host(view);
    ASSERT_TRUE(waitFor(view, [&] { return view.loaded(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.countText()->text(), "0 sessions");
    EXPECT_TRUE(findText(&view, "No transcripts found"));
    EXPECT_EQ(view.placeholderText(), "Select a session to read it");
}

TEST_F(TranscriptsTest, TheNewestIsReadFirstAndALaterChoiceWins) {
    log("-home-me-app", "old.jsonl", "first question", 2, 3600s);
    log("-home-me-app", "new.jsonl", "newest question", 3, 60s);
    TranscriptsView view(context());
    host(view);
    ASSERT_TRUE(waitFor(view, [&] { return view.loaded() && !view.loadingTurns(); }));
    ASSERT_EQ(view.sessions().size(), 2u);
    EXPECT_EQ(view.selected()->title, "newest question");
    EXPECT_EQ(view.shownTurnTexts(), (QStringList{"newest question", "answer 0", "answer 1", "answer 2"}));

    // Two clicks in a row: the second log's turns, and no spinner left.
    view.select(view.sessions()[0]);
    view.select(view.sessions()[1]);
    ASSERT_TRUE(waitFor(view, [&] { return !view.loadingTurns(); }));
    QTest::qWait(50);
    EXPECT_EQ(view.selected()->title, "first question");
    EXPECT_EQ(view.shownTurnTexts().front(), "first question");
    EXPECT_EQ(view.turns().size(), 3u);
}

TEST_F(TranscriptsTest, ExportWritesMarkdownUnderTheProposedNameAndShowsIt) {
    log("p", "a.jsonl", "a/b notes", 1, 60s);
    TranscriptsView view(context());
    host(view);
    ASSERT_TRUE(waitFor(view, [&] { return view.loaded() && !view.loadingTurns(); }));

    exportTo.reset();
    view.exportButton()->click();
    EXPECT_EQ(proposedNames, QStringList{"a-b notes.md"});
    EXPECT_TRUE(revealed.empty());

    exportTo = home / "out.md";
    view.exportButton()->click();
    ASSERT_TRUE(waitFor(view, [&] { return !revealed.empty(); }));
    EXPECT_EQ(revealed.back(), *exportTo);
    std::ifstream in(*exportTo);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(written.find("a/b notes"), std::string::npos);

    exportTo = home / "missing-folder/out.md";
    view.exportButton()->click();
    ASSERT_TRUE(waitFor(view, [&] { return !errors.empty(); }));
    EXPECT_EQ(errors.back(), "Couldn't export the transcript.");
}

TEST_F(TranscriptsTest, DeleteAsksFirstThenTakesTheRowAndSelectsTheNewestLeft) {
    const std::string older = log("p", "old.jsonl", "older", 1, 3600s);
    const std::string newer = log("p", "new.jsonl", "newer", 1, 60s);
    TranscriptsView view(context());
    host(view);
    ASSERT_TRUE(waitFor(view, [&] { return view.loaded() && !view.loadingTurns(); }));

    view.deleteButton()->click();
    ASSERT_TRUE(view.deleteDialog());
    view.deleteDialog()->cancel();
    EXPECT_TRUE(ai.calls.empty());
    EXPECT_EQ(view.sessions().size(), 2u);

    view.deleteButton()->click();
    ASSERT_TRUE(view.deleteDialog());
    view.deleteDialog()->confirm();
    EXPECT_EQ(ai.calls, (std::vector<std::string>{"remove " + newer}));
    ASSERT_EQ(view.sessions().size(), 1u);
    ASSERT_TRUE(waitFor(view, [&] { return !view.loadingTurns(); }));
    EXPECT_EQ(view.selected()->path, older);

    QTest::qWait(20);
    view.deleteButton()->click();
    ASSERT_TRUE(view.deleteDialog());
    view.deleteDialog()->confirm();
    EXPECT_TRUE(view.sessions().empty());
    EXPECT_FALSE(view.selected());
    EXPECT_EQ(view.placeholderText(), "Select a session to read it");
    QCoreApplication::processEvents();
    EXPECT_TRUE(findText(&view, "No transcripts found"));
}

TEST_F(TranscriptsTest, DoneAndEscapeClose) {
    TranscriptsView view(context());
    host(view);
    view.doneButton()->click();
    EXPECT_EQ(dismissed, 1);
    view.activateWindow();
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_EQ(dismissed, 2);
}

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
        p.executablePath = "/home/me/.local/bin/agent";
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
}  // namespace vantry
