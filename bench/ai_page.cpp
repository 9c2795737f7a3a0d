// The AI page against the tools it stands beside and its own budgets: the
// usage report over 300 MB of coding-agent logs (8 days, 40 projects) against
// `jq -c '.message.usage // empty'` on the same files; the residue scan of a
// 200,000-file model cache against `du -s`; how soon 4,000 turns show in the
// transcripts sheet (budget 200 ms); the fleet's derived lists over a
// 3,000-process snapshot with 300 agent processes (budget 5 ms an update); and
// 100 grouped instances laid out (budget 30 ms).
#include "BenchWidgetApp.h"
#include "FilesBenchTree.h"

#include "ai/AIResidueScan.h"
#include "ai/AgentUsageReport.h"
#include "ai/FleetPage.h"
#include "ai/services/AIState.h"
#include "ai/views/DesktopFleetView.h"
#include "ai/views/TranscriptsView.h"
#include "model/InternetDateTime.h"
#include "platform/CommandRunner.h"
#include "platform/Places.h"
#include "processes/services/ProcessState.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <filesystem>
#include <fstream>
#include <random>

#include <unistd.h>

namespace vantry {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Runs the work once and returns its wall time in seconds. The steady clock can't jump back when
// the system time is set. Whatever the work produces has to leave through its captures, since only
// the time is returned.
double secondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// 300 MB of reply lines over 8 days and 40 projects, written once under the
// benches' trees folder and kept.
std::expected<std::string, std::string> agentLogs(Date now) {
    const std::string root = bench::treesFolder() + "/ai-logs/projects";
    // The marker lies beside the projects folder, not in it, so neither the report nor jq gets it
    // as input.
    const std::string marker = bench::treesFolder() + "/ai-logs/.complete";
    if (std::filesystem::exists(marker)) return root;
    std::error_code error;
    std::filesystem::create_directories(root, error);
    if (error) return std::unexpected("cannot make " + root);
    std::fprintf(stderr, "writing %s...\n", root.c_str());
    // The fixed seed makes the random draws repeat from one writing to the next. The timestamps
    // still differ, because they are offsets from the caller's now.
    std::mt19937_64 random(7);
    const char* models[] = {"claude-opus-4-1", "claude-sonnet-4-5", "claude-haiku-4-5"};
    std::int64_t written = 0;
    int line = 0;
    // Each turn writes one file of 4,000 lines and moves to the next project, going back to 0
    // after 39. The size is checked only between files, so the total ends at or a little past
    // 300,000,000 bytes.
    for (int project = 0; written < 300'000'000; project = (project + 1) % 40) {
        const std::string folder = root + "/-home-me-code-project" + std::to_string(project);
        std::filesystem::create_directories(folder, error);
        std::ofstream out(folder + "/session" + std::to_string(line / 4000) + ".jsonl", std::ios::app);
        std::string chunk;
        for (int i = 0; i < 4000; ++i, ++line) {
            // The offset is 0 to 691,199 seconds back, so a reply is always less than 8 days old
            // and never in the future.
            const Date at = now - std::chrono::seconds(random() % (8 * 86400));
            // The line number runs on across files and projects, which keeps every request and
            // message id of one writing unique. It also picks the model, so the three take equal
            // turns.
            chunk += R"({"type":"assistant","requestId":"req_)" + std::to_string(line) + R"(","timestamp":")" +
                     formatInternetDateTime(at) + R"(","cwd":"/home/me/code/project)" + std::to_string(project) +
                     R"(","message":{"id":"msg_)" + std::to_string(line) + R"(","model":")" + models[line % 3] +
                     R"(","role":"assistant","content":[{"type":"text","text":"Here is the change you asked for, with the tests that show it."}],"usage":{"input_tokens":)" +
                     std::to_string(random() % 5000) + R"(,"cache_creation_input_tokens":)" + std::to_string(random() % 20000) +
                     R"(,"cache_read_input_tokens":)" + std::to_string(random() % 200000) + R"(,"output_tokens":)" +
                     std::to_string(random() % 3000) + "}}}\n";
        }
        out << chunk;
        written += static_cast<std::int64_t>(chunk.size());
    }
    // Written only after the loop is done. A run cut short leaves no marker, and the next run then
    // writes logs instead of taking a partial tree as complete.
    std::ofstream(marker) << "complete\n";
    return root;
}

// The logs are prepared before the loop, so writing them never counts as scanning. The report is
// scanned three times and jq runs once afterwards, over the files found under the same root.
void BM_UsageReportAgainstJq(benchmark::State& state) {
    const Date now = std::chrono::system_clock::now();
    const auto root = agentLogs(now);
    if (!root) {
        state.SkipWithError(root.error().c_str());
        return;
    }
    AgentUsageReport::Sources sources;
    sources.projectRoots = {*root};
    double scanned = 0;
    std::optional<AgentUsageReport> report;
    for (auto _ : state) scanned += secondsOf([&] { report = AgentUsageReport::scan(now, sources); });
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(*root))
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    // The filter prints nothing for a line without usage. Each generated line has one, so jq has
    // an object to print for every reply.
    std::vector<std::string> arguments{"-c", ".message.usage // empty"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    SystemCommandRunner runner;
    const double jq = secondsOf([&] { runner.run("jq", arguments, 600.0); });
    // Mean seconds of one scan over the seconds of the single jq run: three scans taking 6 s in
    // all against 4 s for jq give 0.5, and below 1 the scan is the faster. The floor of 1e-6 keeps
    // the divisor above zero.
    state.counters["vsJq"] = scanned / static_cast<double>(state.iterations()) / std::max(jq, 1e-6);
    state.counters["weekUSD"] = report ? report->weekUSD : 0;
}
BENCHMARK(BM_UsageReportAgainstJq)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ResidueScanAgainstDu(benchmark::State& state) {
    // The 200,000-file tree as a home's model cache.
    const std::string home = bench::treesFolder() + "/ai-home";
    std::error_code error;
    std::filesystem::create_directories(home + "/.cache", error);
    // The path is relative to the trees folder and has to stay under the ai-home folder named
    // above. If the two part, the scan looks through a home that lacks this tree while du still
    // measures it.
    static constexpr bench::TreeShape kCache{"ai-home/.cache/huggingface", 200'000, 50, 99, 4 * 1024, 0.0};
    const auto tree = bench::prepareTree(kCache);
    if (!tree) {
        state.SkipWithError(tree.error().c_str());
        return;
    }
    // Places is built on the bench's home, not the user's own, so the model cache it leads to is
    // the generated one.
    Places::Sources sources;
    sources.home = home;
    sources.uid = getuid();
    const Places places(sources);
    double scanned = 0;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        scanned += secondsOf([&] {
            AIResidueScan scan(places, {}, ScanScope::current());
            // Reset on each pass, so the GB counter holds the last scan's total and not the sum of
            // three.
            bytes = 0;
            for (const auto& item : scan.scan().items) bytes += item.sizeBytes;
        });
    }
    const double du = secondsOf([&] { runCommand("/usr/bin/du", {"-s", *tree}); });
    state.counters["vsDu"] = scanned / static_cast<double>(state.iterations()) / std::max(du, 1e-6);
    // The divisor is 2 to the power 30, so 536,870,912 bytes show as 0.5.
    state.counters["GB"] = static_cast<double>(bytes) / 1'073'741'824.0;
}
BENCHMARK(BM_ResidueScanAgainstDu)->Unit(benchmark::kMillisecond)->Iterations(3);

// Measures from a shown sheet to loaded turns. The application object comes first because Qt
// widgets can't be made without one.
void BM_FourThousandTurnsShow(benchmark::State& state) {
    bench::widgetApp();
    const std::string root = bench::treesFolder() + "/ai-turns/projects/-home-me-app";
    std::filesystem::create_directories(root);
    {
        // Truncated on each run, so the file always holds 2,000 questions and 2,000 answers. The
        // enclosing block closes the stream, which flushes the last lines before a view reads
        // them.
        std::ofstream out(root + "/long.jsonl", std::ios::trunc);
        for (int i = 0; i < 2000; ++i) {
            // The newline is a separate ordinary literal because a raw string would write a
            // backslash and an n.
            out << R"({"type":"user","message":{"role":"user","content":"Question )" << i << R"( about the page"}})" "\n";
            out << R"({"type":"assistant","message":{"role":"assistant","content":[{"type":"text","text":"Answer )" << i
                << R"( with a paragraph of text that wraps over a line or two in the conversation column."}]}})" "\n";
        }
    }
    double worst = 0;
    for (auto _ : state) {
        TranscriptsContext context;
        context.projectRoots = {bench::treesFolder() + "/ai-turns/projects"};
        // A new view on each pass, so none starts with turns an earlier one has loaded.
        TranscriptsView view(std::move(context));
        view.resize(960, 640);
        view.show();
        // Started after the view is built and shown. worstMs therefore leaves those two steps out,
        // while the benchmark's own time includes them.
        QElapsedTimer timer;
        timer.start();
        // Loading needs the event loop, so the wait keeps running it instead of sleeping. A load
        // that never ends stops the wait after 10 seconds and shows as a worst time of about
        // 10,000 ms, not as a hang.
        while ((!view.loaded() || view.loadingTurns()) && timer.elapsed() < 10'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // One more pass handles events the finished load has posted, so their cost is in the
        // figure too.
        QCoreApplication::processEvents();
        worst = std::max(worst, static_cast<double>(timer.elapsed()));
        state.counters["turns"] = static_cast<double>(view.turns().size());
    }
    state.counters["worstMs"] = worst;
}
BENCHMARK(BM_FourThousandTurnsShow)->Unit(benchmark::kMillisecond)->Iterations(5);

// 3,000 processes, 300 of them agents in 100 instances of a lead and two helpers.
std::vector<TrackedProcess> recordedScan() {
    std::vector<TrackedProcess> processes;
    for (int i = 0; i < 3000; ++i) {
        TrackedProcess p;
        p.pid = 1000 + i;
        p.startTime = 10 + static_cast<std::uint64_t>(i);
        p.uid = 1000;
        // No process has parent 1, so the adopted test both fleet benches pass in is false for all
        // 3,000.
        p.ppid = 900;
        p.executablePath = "/usr/bin/process" + std::to_string(i);
        p.spawner.name = "process" + std::to_string(i);
        // These formulas spread the values without any randomness, so every call returns the same
        // records: CPU 0 to 89, footprint 0 to 0.49 and idle time 0 to 899 seconds.
        p.cpuPct = (i * 7) % 90;
        p.footprintGB = 0.01 * (i % 50);
        p.idleSeconds = (i * 13) % 900;
        if (i < 300) {
            // Integer division finds the first pid of each group of three. For i = 7 the lead is
            // 1006 and the pid 1007, so this is the first helper.
            const int lead = 1000 + (i / 3) * 3;
            p.agent.isAgent = true;
            p.spawner.kind = SpawnerKind::agent;
            p.spawner.name = "Claude Code";
            if (p.pid == lead + 1) p.spawnerChain = {lead};
            // The chain runs from the nearest spawner outwards: pid 1008 gets 1007, then 1006. The
            // lead's own chain stays empty.
            if (p.pid == lead + 2) p.spawnerChain = {lead + 1, lead};
            // Six processes share a folder, which puts two instances in each of 50 projects.
            p.cwd = "/home/me/code/project" + std::to_string(i / 6);
        }
        processes.push_back(std::move(p));
    }
    return processes;
}

// The input is built once outside the loop, so the time covers deriving the page's data and
// ranking its rows, with no widget involved.
void BM_FleetUpdate(benchmark::State& state) {
    FleetPageData::Input input;
    input.processes = recordedScan();
    input.user = 1000;
    input.now = std::chrono::system_clock::now();
    input.adopted = [](const TrackedProcess& p) { return p.ppid == 1; };
    std::size_t instances = 0;
    for (auto _ : state) {
        const FleetPageData data = FleetPageData::derive(input);
        const auto rows = FleetFlatRow::ranked(data.shownOrphans, data.shownInstances);
        instances = data.instances.size();
        benchmark::DoNotOptimize(rows.size());
    }
    state.counters["instances"] = static_cast<double>(instances);
}
BENCHMARK(BM_FleetUpdate)->Unit(benchmark::kMillisecond);

void BM_HundredGroupedInstancesLayOut(benchmark::State& state) {
    bench::widgetApp();
    AIState ai;
    ProcessState process;
    // The first snapshot is in place before the view exists, and the events below are handled
    // before the loop, so the first showing isn't timed.
    process.setSnapshot(ProcessSnapshot(std::chrono::system_clock::now(), recordedScan()));
    FleetPageContext context;
    context.ai = &ai;
    context.process = &process;
    context.home = "/home/me";
    context.user = 1000;
    context.adopted = [](const TrackedProcess& p, const std::vector<TrackedProcess>&) { return p.ppid == 1; };
    DesktopFleetView view(context);
    view.resize(1080, 820);
    view.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        // A new scan: the page derives and lays out all 100 instances again.
        process.setSnapshot(ProcessSnapshot(std::chrono::system_clock::now(), recordedScan()));
        // Handles the events the new snapshot has posted while the pass is still being timed. The
        // time also includes building the 3,000 records.
        QCoreApplication::processEvents();
    }
    state.counters["instances"] = static_cast<double>(view.data().instances.size());
}
BENCHMARK(BM_HundredGroupedInstancesLayOut)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace vantry
