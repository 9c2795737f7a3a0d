// The installed-apps scan over this machine's desktop entries, with and
// without 500 generated application bundles, beside `dpkg-query -W` over the
// Debian packages the scan found plus one `dpkg -S` over the same desktop
// files, by turns (A B, B A, …): min and median wall time of each, the ratio
// of the desktop-entry scan to that pair (goal at most 1.5) and the load.
#include "BenchRun.h"
#include "apps/InstalledAppsScan.h"
#include "platform/CommandRunner.h"
#include "platform/PropertyList.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace vantry;
using Clock = std::chrono::steady_clock;

constexpr int kBundles = 500;

// Kept at namespace scope because the exit handler is a plain function without captures and has to
// find the folder by itself. It is empty until the bundles are made.
std::string bundleRoot;

// 500 bundles: 300 at the top, 150 one folder down, 50 two folders down;
// removed when the run ends.
std::string ensureBundles() {
    // The bundles are made on the first call only. If the folder can't be made, false is kept and
    // every call returns an empty string.
    static bool made = [] {
        char pattern[] = "/tmp/vantry-bench-apps-XXXXXX";
        if (!::mkdtemp(pattern)) return false;
        const std::string folder = pattern;
        for (int index = 0; index < kBundles; ++index) {
            std::string parent = folder;
            // The two conditions build on each other: 0 to 299 stay at the top, 300 to 449 go into
            // one of five groups, and from 450 on a Nested folder is added. Index 452 lands in
            // Group 2/Nested.
            if (index >= 300) parent += "/Group " + std::to_string(index % 5);
            if (index >= 450) parent += "/Nested";
            const std::string name = "Bench App " + std::to_string(index);
            const std::string bundle = parent + "/" + name + ".app";
            std::filesystem::create_directories(bundle + "/Contents/MacOS");
            PropertyValue::Dictionary info{{"CFBundleIdentifier", "org.bench.app" + std::to_string(index)},
                                           {"CFBundleShortVersionString", "1." + std::to_string(index)},
                                           {"CFBundleExecutable", name},
                                           {"NSHumanReadableCopyright", "© 2024 Bench Co."}};
            (void)writePropertyListFile(bundle + "/Contents/Info.plist", PropertyValue(info));
            // The temporary stream closes at the end of the statement, so the script is on disk
            // before its mode is changed. Its name has to match CFBundleExecutable above.
            std::ofstream(bundle + "/Contents/MacOS/" + name) << "#!/bin/sh\n";
            ::chmod((bundle + "/Contents/MacOS/" + name).c_str(), 0755);
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(bundleRoot, ignored);
        });
        bundleRoot = folder;
        return true;
    }();
    return made ? bundleRoot : std::string();
}

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

constexpr int kPairs = 7;

using bench::Figures;

// A first scan finds out what to ask dpkg about. After that the scan and the dpkg pair are timed
// by turns over the same machine, and the bundles are scanned separately.
void BM_InstalledAppsScan(benchmark::State& state) {
    const std::string root = ensureBundles();
    if (root.empty()) {
        state.SkipWithError("could not make the bundle fixture");
        return;
    }
    DesktopApplications desktop(DesktopApplications::Folders::current().withPackageExports());
    AppsScanner::InstalledAppsSources sources;
    // The sources hold a pointer to the desktop applications, so that object has to outlive every
    // scan below.
    sources.desktop = &desktop;
    sources.processes = &ProcessTable::system();
    sources.desktopSources = DesktopAppSources::current();
    sources.places = AppPlaceRoots::current();

    // The packages and desktop files the baseline asks about, from a first scan.
    std::vector<InstalledApp> apps = AppsScanner::scanInstalledApps({root}, sources);
    // A set, because one package can own several desktop files and should be asked about once.
    std::set<std::string> packages;
    std::vector<std::string> desktopFiles;
    for (const auto& app : apps) {
        // Every desktop file is searched for, whoever owns it, but only owners that are Debian
        // packages are listed.
        if (app.bundlePath.ends_with(".desktop")) desktopFiles.push_back(app.bundlePath);
        if (app.owner == AppOwner::dpkg && app.package) packages.insert(*app.package);
    }
    std::vector<std::string> query{"-W"};
    query.insert(query.end(), packages.begin(), packages.end());
    std::vector<std::string> search{"-S"};
    search.insert(search.end(), desktopFiles.begin(), desktopFiles.end());
    int baselineExit = 0;
    // Each call replaces apps. The last one in the loop includes the bundle root, so the app count
    // in the report covers the bundles as well.
    auto timedScan = [&](const std::vector<std::string>& roots) {
        auto start = Clock::now();
        apps = AppsScanner::scanInstalledApps(roots, sources);
        benchmark::DoNotOptimize(apps);
        return secondsSince(start);
    };
    auto timedBaseline = [&] {
        auto start = Clock::now();
        ShellResult listed = runCommand("/usr/bin/dpkg-query", query, 120.0);
        ShellResult owners = runCommand("/usr/bin/dpkg", search, 120.0);
        // The larger of the two exit codes, from the latest baseline run. dpkg -S exits with 1
        // when a desktop file belongs to no package, so that alone makes the printed code differ
        // from 0.
        baselineExit = std::max(listed.exit, owners.exit);
        return secondsSince(start);
    };

    const std::string loadBefore = bench::loadLine();
    std::vector<double> entriesOnly, withBundles, baseline;
    for (auto _ : state) {
        // One untimed round of each first, its figures dropped, so that reading cold files from
        // disk doesn't weigh on whichever side goes first.
        timedScan({});
        timedBaseline();
        for (int pair = 0; pair < kPairs; ++pair) {
            // Even pairs scan first and odd pairs run dpkg first, four against three, so a slow
            // drift in the machine's load falls on both sides about equally.
            if (pair % 2 == 0) {
                entriesOnly.push_back(timedScan({}));
                baseline.push_back(timedBaseline());
            } else {
                baseline.push_back(timedBaseline());
                entriesOnly.push_back(timedScan({}));
            }
            // Runs once per pair, after both sides, and stays out of the ratio.
            withBundles.push_back(timedScan({root}));
        }
    }

    // Taken from medians, so one disturbed run out of seven hardly moves it.
    const double ratio = bench::ratio(Figures::median(entriesOnly), Figures::median(baseline));
    state.counters["apps"] = static_cast<double>(apps.size());
    state.counters["entries_scan_s"] = Figures::median(entriesOnly);
    state.counters["scan_s"] = Figures::median(withBundles);
    state.counters["dpkg_s"] = Figures::median(baseline);
    state.counters["entries_scan_per_dpkg"] = ratio;
    std::fprintf(stderr,
                 "\ninstalled-apps scan: %zu apps (%d bundles, %zu desktop applications, %zu Debian packages)\n"
                 "  load average %s at the start, %s at the end\n"
                 "  %d runs each by turns, min / median:\n"
                 "  desktop entries alone       %8.3f / %8.3f s\n"
                 "  dpkg-query -W + dpkg -S     %8.3f / %8.3f s   (exit %d)\n"
                 "  with the bundles            %8.3f / %8.3f s\n"
                 "    entries / dpkg  time %.2f (goal 1.5: %s)\n",
                 apps.size(), kBundles, desktopFiles.size(), packages.size(), loadBefore.c_str(),
                 bench::loadLine().c_str(), kPairs, Figures::least(entriesOnly), Figures::median(entriesOnly),
                 Figures::least(baseline), Figures::median(baseline), baselineExit, Figures::least(withBundles),
                 Figures::median(withBundles), ratio, bench::verdict(ratio, 1.5));
}

// One iteration, because the loop body already does the seven pairs. A second would add seven more
// values to each list, and the printed number of runs would no longer be true. Real time is used
// because the work of dpkg's processes isn't in this process's CPU time.
BENCHMARK(BM_InstalledAppsScan)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
