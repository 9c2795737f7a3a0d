// The developer page's readers against the tools they stand beside: the
// dot-file scan against `du -s` over the same entries (the 200,000-file tree
// as the entries of a configuration folder, and this machine's home), how
// soon a stopped scan returns, the node_modules finder against a bare
// `find`, and the login shell's capture against the shell run alone.
#include "FilesBenchTree.h"

#include "developer/DeveloperStorage.h"
#include "developer/DotfileScanner.h"
#include "developer/LoginShellEnvironment.h"
#include "platform/CommandRunner.h"
#include "platform/Places.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <future>
#include <thread>

namespace vantry {
namespace {

using Clock = std::chrono::steady_clock;

double secondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// `du -s` of every entry the scan sizes.
double duSeconds(const std::vector<DotfileEntry>& entries) {
    std::vector<std::string> arguments{"-s"};
    for (const auto& entry : entries) arguments.push_back(entry.path);
    return secondsOf([&] { runCommand("/usr/bin/du", arguments); });
}

void BM_DotfileScanOfTheTree(benchmark::State& state) {
    auto root = bench::prepareTree(bench::kTree200k);
    if (!root) {
        state.SkipWithError(root.error().c_str());
        return;
    }
    // No home of its own: the tree's top folders are the entries.
    const std::string home = *root + "/no-home";
    double scanned = 0;
    std::vector<DotfileEntry> entries;
    for (auto _ : state) scanned += secondsOf([&] { entries = DotfileScanner::scan(home, {*root}); });
    state.counters["vsDu"] = scanned / static_cast<double>(state.iterations()) / std::max(duSeconds(entries), 1e-6);
    // A stop 50 ms in: how long the scan still runs.
    std::stop_source stop;
    auto running = std::async(std::launch::async, [&] { return DotfileScanner::scan(home, {*root}, stop.get_token()); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    state.counters["stopMs"] = 1000 * secondsOf([&] {
        stop.request_stop();
        running.wait();
    });
}
BENCHMARK(BM_DotfileScanOfTheTree)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DotfileScanOfThisHome(benchmark::State& state) {
    const Places& places = Places::current();
    double scanned = 0;
    std::vector<DotfileEntry> entries;
    for (auto _ : state) {
        scanned += secondsOf([&] { entries = DotfileScanner::scan(places.home(), DotfileScanner::configFolders(places)); });
    }
    state.counters["entries"] = static_cast<double>(entries.size());
    state.counters["vsDu"] = scanned / static_cast<double>(state.iterations()) / std::max(duSeconds(entries), 1e-6);
}
BENCHMARK(BM_DotfileScanOfThisHome)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NodeModulesFinderAgainstFind(benchmark::State& state) {
    auto root = bench::prepareTree(bench::kTree200k);
    if (!root) {
        state.SkipWithError(root.error().c_str());
        return;
    }
    SystemCommandRunner runner;
    double found = 0;
    for (auto _ : state) found += secondsOf([&] { findNodeModules(runner, {*root}, 30, directorySizeGB()); });
    const double bare = secondsOf([&] {
        runCommand("/usr/bin/find", {*root, "-maxdepth", "4", "-type", "d", "-name", "node_modules", "-prune", "-print"});
    });
    state.counters["vsFind"] = found / static_cast<double>(state.iterations()) / std::max(bare, 1e-6);
}
BENCHMARK(BM_NodeModulesFinderAgainstFind)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoginShellCapture(benchmark::State& state) {
    const std::string shell = LoginShellEnvironment::loginShell();
    SystemCommandRunner runner;
    double captured = 0;
    for (auto _ : state) captured += secondsOf([&] { benchmark::DoNotOptimize(LoginShellEnvironment::capture(runner, shell)); });
    const double alone = secondsOf([&] { runCommand(shell, {"-ilc", "env"}); });
    state.counters["overShellMs"] = 1000 * (captured / static_cast<double>(state.iterations()) - alone);
}
BENCHMARK(BM_LoginShellCapture)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace vantry
