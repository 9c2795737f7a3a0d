// The developer tools page's readers and rows: the tools inventory of this
// machine's home against `du -s` of the same roots, and how long the Global
// tools tab with 500 packages takes to show one busy change (rows kept).
#include "BenchWidgetApp.h"

#include "developer/DevToolsInventory.h"
#include "developer/DeveloperStorage.h"
#include "developer/services/ToolsState.h"
#include "developer/views/DesktopToolsView.h"
#include "disk/services/DiskState.h"
#include "platform/CommandRunner.h"
#include "platform/Places.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace vantry {
namespace {

using Clock = std::chrono::steady_clock;

// Wall time, not CPU time, so waiting for the disk or for a child process counts. The steady clock
// keeps a change of system time out of the result.
double secondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Each iteration overwrites entries, so du sizes the roots that the last scan found.
void BM_DevToolsInventoryOfThisHome(benchmark::State& state) {
    const Places& places = Places::current();
    std::vector<DevToolEntry> entries;
    double scanned = 0;
    for (auto _ : state) {
        scanned += secondsOf([&] {
            entries = scanDevTools(places.home(), places.systemRoot(), places.homebrewPrefixes(), directorySizeGB());
        });
    }
    std::vector<std::string> arguments{"-s"};
    for (const auto& entry : entries) arguments.push_back(entry.revealPath);
    // Without a path, du would size the current folder, so it is skipped when no tool was found.
    // The 0 then makes vsDu 0 as well, instead of dividing by it.
    const double du = entries.empty() ? 0 : secondsOf([&] { runCommand("/usr/bin/du", arguments); });
    state.counters["tools"] = static_cast<double>(entries.size());
    // Mean scan time over du's time: three scans taking 6 s in total against a du of 4 s give 0.5,
    // so a value below 1 means the inventory was faster.
    state.counters["vsDu"] = du > 0 ? scanned / static_cast<double>(state.iterations()) / du : 0;
}
BENCHMARK(BM_DevToolsInventoryOfThisHome)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GlobalTabBusyChangeWith500Packages(benchmark::State& state) {
    bench::widgetApp();
    ToolsState tools;
    DiskState disk;
    std::vector<GlobalPackage> packages;
    // Every fourth package is yarn's, giving 125 of yarn and 375 of npm. Package 1 is npm's, so
    // its id is "npm:package-1", the key made busy below; changing the pattern can leave that key
    // without a row.
    for (int i = 0; i < 500; ++i) {
        GlobalPackage package;
        package.manager = i % 4 == 0 ? "yarn" : "npm";
        package.name = "package-" + std::to_string(i);
        package.id = package.manager + ":" + package.name;
        package.version = "1.0." + std::to_string(i);
        package.uninstall = package.manager + " rm -g '" + package.name + "'";
        packages.push_back(std::move(package));
    }
    tools.setGlobalPackages(packages);
    // The view is declared after tools and disk, so it is destroyed before them.
    DesktopToolsView view(tools, disk, "/home/bench");
    view.resize(1080, 820);
    view.setTab(ToolsSubTab::global);
    view.show();
    // The first show is handled here, outside the timing.
    QCoreApplication::processEvents();
    bool busy = false;
    for (auto _ : state) {
        // Flipping on each pass makes every iteration a real change: the label is set on the
        // first, cleared on the second, and so on.
        busy = !busy;
        tools.setGlobalsBusy(busy ? ToolsState::Labels{{"npm:package-1", "Updating"}} : ToolsState::Labels{});
        view.repaint();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_GlobalTabBusyChangeWith500Packages)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
}  // namespace vantry
