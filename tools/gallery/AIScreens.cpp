#include "gallery/AIScreens.h"

#include "gallery/GalleryMachine.h"

#include "ai/AIResidueScan.h"
#include "ai/InstalledAgent.h"
#include "ai/LogLines.h"
#include "ai/services/AIState.h"
#include "ai/views/AIResidueView.h"
#include "ai/views/AISectionView.h"
#include "ai/views/TranscriptsView.h"
#include "platform/DesktopApplications.h"
#include "platform/Places.h"
#include "processes/ProjectResolver.h"
#include "processes/services/ProcessState.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/TintPillButton.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <fstream>
#include <unistd.h>

namespace vantry {

namespace {

using namespace std::chrono_literals;

constexpr QSize kPageSize{1080, 900};
constexpr std::int64_t GB = 1'073'741'824;

TrackedProcess recorded(std::int32_t pid, std::string name, std::vector<std::int32_t> chain, double cpu, double gb,
                        std::optional<AgentRole> role = std::nullopt) {
    TrackedProcess p;
    p.pid = pid;
    p.ppid = chain.empty() ? 900 : chain.front();
    p.startTime = 5000 + static_cast<std::uint64_t>(pid);
    p.uid = static_cast<std::uint32_t>(getuid());
    p.spawner.name = std::move(name);
    p.spawner.kind = SpawnerKind::agent;
    p.spawnerChain = std::move(chain);
    p.cpuPct = cpu;
    p.footprintGB = gb;
    p.agent.isAgent = true;
    p.agent.role = role;
    // Its icon is looked up in the computer's home, where no such program is.
    p.executablePath = GalleryMachine::shared().home() + "/.local/bin/" + p.spawner.name;
    p.cwd = "/home/me/code/vantry";
    return p;
}

// Two Claude Code sessions with helpers, an idle Codex, and an adopted MCP server.
std::vector<TrackedProcess> recordedSnapshot() {
    auto claude = recorded(4100, "Claude Code", {}, 62, 0.9);
    claude.agent.behavioral = true;
    claude.agent.reasons = {"install place /.claude/", "ANTHROPIC_API_KEY set"};
    auto second = recorded(4300, "Claude Code", {}, 3, 0.4);
    second.cwd = "/home/me/notes";
    auto codex = recorded(4500, "Codex CLI", {}, 0.2, 0.3);
    codex.idleSeconds = 1800;
    codex.cwd.reset();
    auto orphan = recorded(4700, "mcp-filesystem", {}, 0.5, 0.12, AgentRole::mcpServer);
    orphan.ppid = 1;
    orphan.spawner.kind = SpawnerKind::user;
    return {claude,
            recorded(4101, "node", {4100}, 4, 0.25, AgentRole::mcpServer),
            recorded(4102, "chrome-headless", {4101, 4100}, 12, 0.6, AgentRole::headlessBrowser),
            second,
            codex,
            orphan};
}

AgentUsageReport recordedUsage() {
    AgentUsageReport usage;
    usage.todayTokens = 18'450'000;
    usage.todayUSD = 14.82;
    usage.weekUSD = 61.3;
    usage.todayInput = 120'000;
    usage.todayOutput = 410'000;
    usage.todayCacheRead = 16'900'000;
    usage.todayCacheCreate = 1'020'000;
    usage.block5hUSD = 9.4;
    usage.lastHourUSD = 2.35;
    usage.byModel = {{"opus", 9.9}, {"sonnet", 4.2}, {"haiku", 0.72}};
    usage.byProjectKey["-home-me-code-vantry"] = {11.2, 40.1, 12'000'000};
    usage.generatedAt = std::chrono::system_clock::now();
    return usage;
}

AIResidueReport recordedResidue() {
    auto item = [](std::string tool, AIResidueKind kind, AIResidueAction action, double gb, std::string detail) {
        return AIResidueItem{"/home/me/" + tool, tool, "/home/me/" + tool, kind, action,
                             static_cast<std::int64_t>(gb * GB), std::move(detail)};
    };
    return {{item("Hugging Face", AIResidueKind::models, AIResidueAction::manage, 38.4, "~/.cache/huggingface/hub"),
             item("Ollama", AIResidueKind::models, AIResidueAction::manage, 11.2, "~/.ollama/models"),
             item("npx", AIResidueKind::caches, AIResidueAction::reclaim, 2.6, "~/.npm/_npx"),
             item("uv", AIResidueKind::caches, AIResidueAction::reclaim, 1.4, "~/.cache/uv"),
             item("Playwright", AIResidueKind::caches, AIResidueAction::reclaim, 0.9, "~/.cache/ms-playwright"),
             item("Claude", AIResidueKind::transcripts, AIResidueAction::archive, 1.1, "~/.claude/projects"),
             item("Claude", AIResidueKind::config, AIResidueAction::review, 0.001, "~/.claude/settings.json")},
            std::chrono::system_clock::now()};
}

struct Fixture {
    AIState* ai;
    ProcessState* process;
};

// States owned by the page they are made for.
Fixture states(QObject*& owner) {
    auto* ai = new AIState;
    auto* process = new ProcessState;
    owner = ai;
    process->setParent(ai);
    return {ai, process};
}

AISectionView* page(bool recordedData, bool withUsage, std::optional<DesktopFleetView::Mode> mode,
                    bool footprint) {
    QObject* owner = nullptr;
    const Fixture fixture = states(owner);
    if (recordedData) {
        fixture.process->setSnapshot(ProcessSnapshot(std::chrono::system_clock::now(), recordedSnapshot()));
        fixture.process->setOrphans({{4800, "playwright-driver", 0.35, "/home/me/code/vantry", "Claude Code", 4000,
                                      std::chrono::system_clock::now() - 3h}});
        fixture.ai->setInstalledAgents({{"home:.cursor", "Cursor", "~/Applications/Cursor.AppImage", InstalledAgent::Kind::ide,
                                         "/home/me/Applications/Cursor.AppImage"},
                                        {"home:.ollama", "Ollama", "~/.ollama", InstalledAgent::Kind::modelRuntime,
                                         "/home/me/.ollama"}});
        fixture.ai->setResidue(recordedResidue());
    }
    if (withUsage) fixture.ai->setAgentUsage(recordedUsage());
    AIPageContext context;
    context.fleet.ai = fixture.ai;
    context.fleet.process = fixture.process;
    context.fleet.home = "/home/me";
    context.fleet.user = static_cast<std::uint32_t>(getuid());
    context.fleet.adopted = [](const TrackedProcess& p, const std::vector<TrackedProcess>&) { return p.ppid == 1; };
    auto* view = new AISectionView(context);
    owner->setParent(view);
    if (footprint) view->setLens(AISectionView::Lens::footprint);
    if (mode)
        if (auto* fleet = qobject_cast<DesktopFleetView*>(view->panel())) fleet->setMode(*mode);
    return view;
}

// The gallery's computer: its processes, its installed tools, its AI residue and its usage.
AISectionView* herePage(bool footprint) {
    QObject* owner = nullptr;
    const Fixture fixture = states(owner);
    const GalleryMachine& machine = GalleryMachine::shared();
    fixture.process->setSnapshot(machine.running());
    const Places& places = machine.places();
    const auto desktop = DesktopApplications(machine.folders()).entries();
    fixture.ai->setInstalledAgents(findInstalledAgents(places.home(), desktop));
    AIResidueScan residue(places, desktop, ScanScope::current());
    fixture.ai->setResidue(residue.scan());
    AgentUsageReport::Sources sources;
    sources.projectRoots = codingAgentProjectRoots(places.home(), places.readingBase(BaseFolder::config));
    fixture.ai->setAgentUsage(AgentUsageReport::scan(std::chrono::system_clock::now(), sources));
    AIPageContext context;
    context.fleet.ai = fixture.ai;
    context.fleet.process = fixture.process;
    context.fleet.home = places.home();
    context.fleet.user = static_cast<std::uint32_t>(getuid());
    auto* view = new AISectionView(context);
    owner->setParent(view);
    if (footprint) view->setLens(AISectionView::Lens::footprint);
    return view;
}

// The footprint with one of its confirmations raised over it.
QWidget* confirmation(ResidueConfirm::Kind kind) {
    QObject* owner = nullptr;
    const Fixture fixture = states(owner);
    fixture.ai->setResidue(recordedResidue());
    auto* view = new AIResidueView(*fixture.ai, {});
    owner->setParent(view);
    view->resize(kPageSize);
    if (kind == ResidueConfirm::Kind::reclaim) {
        view->reclaimButton()->click();
    } else {
        view->archiveButton(AIResidueKind::transcripts)->click();
    }
    return view;
}

void waitUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A small home of two projects' logs, made once for the run.
std::string fixtureProjects() {
    static QTemporaryDir folder;
    static const std::string root = [] {
        const std::string base = folder.path().toStdString() + "/projects";
        auto write = [&](const std::string& project, const std::string& name, const std::string& body) {
            QDir().mkpath(QString::fromStdString(base + "/" + project));
            std::ofstream(base + "/" + project + "/" + name) << body;
        };
        write("-home-me-code-vantry", "a.jsonl",
              R"({"type":"user","message":{"role":"user","content":"Why does the archive button skip new logs?"}})" "\n"
              R"({"type":"assistant","message":{"role":"assistant","content":[{"type":"text","text":"It only compresses logs older than 30 days: find -mtime +30 picks them, gzip replaces each in place."}]}})" "\n"
              R"({"type":"assistant","message":{"role":"assistant","content":[{"type":"tool_use","name":"Bash","input":{"command":"ls ~/.claude/projects"}}]}})" "\n"
              R"({"type":"user","message":{"role":"user","content":"Thanks, that explains it."}})" "\n");
        write("-home-me-notes", "b.jsonl",
              R"({"type":"user","message":{"role":"user","content":"Summarise my notes folder"}})" "\n");
        return base;
    }();
    return root;
}

QWidget* transcripts(bool here) {
    TranscriptsContext context;
    if (here) {
        const Places& places = GalleryMachine::shared().places();
        context.projectRoots = codingAgentProjectRoots(places.home(), places.readingBase(BaseFolder::config));
    } else {
        context.projectRoots = {fixtureProjects()};
    }
    auto* view = new TranscriptsView(std::move(context));
    waitUntil([view] { return view->loaded() && !view->loadingTurns(); });
    return view;
}

}  // namespace

std::vector<Screen> aiScreens() {
    using Mode = DesktopFleetView::Mode;
    return {
        {"ai-live-grouped", [] { return page(true, true, Mode::grouped, false); }, kPageSize},
        {"ai-live-flat", [] { return page(true, true, Mode::flat, false); }, kPageSize},
        {"ai-live-split", [] { return page(true, true, Mode::split, false); }, kPageSize},
        {"ai-live-empty", [] { return page(false, false, std::nullopt, false); }, kPageSize},
        {"ai-live-here", [] { return herePage(false); }, kPageSize},
        {"ai-footprint", [] { return page(true, true, std::nullopt, true); }, kPageSize},
        {"ai-footprint-here", [] { return herePage(true); }, kPageSize},
        {"ai-confirm-reclaim", [] { return confirmation(ResidueConfirm::Kind::reclaim); }, kPageSize},
        {"ai-confirm-archive", [] { return confirmation(ResidueConfirm::Kind::archive); }, kPageSize},
        {"ai-transcripts", [] { return transcripts(false); }, QSize(960, 640)},
        {"ai-transcripts-here", [] { return transcripts(true); }, QSize(960, 640)},
    };
}

}  // namespace vantry
