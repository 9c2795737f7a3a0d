// The installed-apps scan over this machine's desktop entries and 500
// generated application bundles, beside `dpkg-query -W` over the Debian
// packages the scan found. Prints both wall times and the load average.
#include "apps/InstalledAppsScan.h"
#include "platform/PropertyList.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

using namespace vantry;
using Clock = std::chrono::steady_clock;

constexpr int kBundles = 500;

std::string bundleRoot;

// 500 bundles: 300 at the top, 150 one folder down, 50 two folders down;
// removed when the run ends.
std::string ensureBundles() {
    static bool made = [] {
        char pattern[] = "/tmp/vantry-bench-apps-XXXXXX";
        if (!::mkdtemp(pattern)) return false;
        const std::string folder = pattern;
        for (int index = 0; index < kBundles; ++index) {
            std::string parent = folder;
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

void BM_InstalledAppsScan(benchmark::State& state) {
    const std::string root = ensureBundles();
    if (root.empty()) {
        state.SkipWithError("could not make the bundle fixture");
        return;
    }
    auto runner = systemCommandRunner();
    DesktopApplications desktop(DesktopApplications::Folders::current().withPackageExports());
    AppsScanner::InstalledAppsSources sources;
    sources.runner = runner.get();
    sources.desktop = &desktop;
    sources.processes = &ProcessTable::system();
    sources.desktopSources = DesktopAppSources::current();
    sources.places = AppPlaceRoots::current();

    std::vector<InstalledApp> apps;
    double scanSeconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        apps = AppsScanner::scanInstalledApps({root}, sources);
        scanSeconds = secondsSince(start);
        benchmark::DoNotOptimize(apps);
    }

    std::set<std::string> packages;
    std::size_t desktopApps = 0;
    for (const auto& app : apps) {
        if (app.bundlePath.ends_with(".desktop")) ++desktopApps;
        if (app.owner == AppOwner::dpkg && app.package) packages.insert(*app.package);
    }
    std::vector<std::string> arguments{"-W"};
    arguments.insert(arguments.end(), packages.begin(), packages.end());
    auto start = Clock::now();
    ShellResult dpkg = runCommand("/usr/bin/dpkg-query", arguments, 120.0);
    const double dpkgSeconds = secondsSince(start);

    double load[3] = {};
    ::getloadavg(load, 3);
    state.counters["apps"] = static_cast<double>(apps.size());
    state.counters["scan_s"] = scanSeconds;
    state.counters["dpkg_query_s"] = dpkgSeconds;
    std::fprintf(stderr,
                 "\ninstalled-apps scan: %zu apps (%d bundles, %zu desktop applications, %zu Debian packages)\n"
                 "  scan (last run)      %8.3f s\n"
                 "  dpkg-query -W        %8.3f s   (exit %d, same packages)\n"
                 "  load average         %.2f %.2f %.2f\n",
                 apps.size(), kBundles, desktopApps, packages.size(), scanSeconds, dpkgSeconds, dpkg.exit, load[0],
                 load[1], load[2]);
}

BENCHMARK(BM_InstalledAppsScan)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
