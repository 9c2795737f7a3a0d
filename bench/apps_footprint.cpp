// What each app keeps: the installed-identity harvest over this machine
// and 2,000 generated bundles, beside `dpkg-query -W` and `flatpak list`
// run alone; and one footprint hunt over a home of 10,000 entries spread
// over ~/.config, ~/.local/share and ~/.cache. Prints the figures.
#include "apps/FootprintHunt.h"
#include "apps/InstalledIdentityHarvest.h"
#include "apps/PackageRegistry.h"
#include "platform/PropertyList.h"
#include "processes/CommandPresence.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

using namespace vantry;
using Clock = std::chrono::steady_clock;

constexpr int kBundles = 2000;
constexpr int kEntries = 10'000;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Makes a new folder under /var/tmp and returns its path, or an empty string if that fails.
// mkdtemp writes the final name over the X's in place, which is why the pattern is a writable
// string. The folder is removed at a normal exit.
std::string privateFolder(const char* name) {
    std::string pattern = std::string("/var/tmp/vantry-bench-") + name + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) return {};
    static std::vector<std::string> made;
    // The list is empty only until the first folder is made, so the handler is registered once and
    // removes whatever the list holds at exit. It is registered after the static list is
    // constructed, so it runs before the list is destroyed.
    if (made.empty()) {
        std::atexit([] {
            std::error_code ignored;
            for (const auto& folder : made) std::filesystem::remove_all(folder, ignored);
        });
    }
    made.push_back(pattern);
    return pattern;
}

// 2,000 bundles, each with a login item inside, in 40 folders.
const std::string& bundleFixture() {
    // A static initialiser runs once, so later calls reuse the same tree. A failure is kept too:
    // the empty string is returned for the rest of the run, and callers have to check for it.
    static const std::string root = [] {
        std::string folder = privateFolder("identities");
        if (folder.empty()) return folder;
        for (int index = 0; index < kBundles; ++index) {
            const std::string bundle =
                folder + "/Vendor " + std::to_string(index % 40) + "/App " + std::to_string(index) + ".app";
            // Making this deep path also makes the bundle's own Contents folder, which must exist
            // before Info.plist is written into it.
            std::filesystem::create_directories(bundle + "/Contents/Library/LoginItems/Helper.app/Contents");
            (void)writePropertyListFile(bundle + "/Contents/Info.plist",
                                        PropertyValue(PropertyValue::Dictionary{
                                            {"CFBundleIdentifier", "org.bench.app" + std::to_string(index)},
                                            {"CFBundleName", "App " + std::to_string(index)},
                                            {"CFBundleExecutable", "app" + std::to_string(index)}}));
        }
        return folder;
    }();
    return root;
}

// Times the harvest in the loop and the package tools once after it, so the tools are no part of
// the benchmark's own time.
void BM_InstalledIdentityHarvest(benchmark::State& state) {
    const std::string fixture = bundleFixture();
    if (fixture.empty()) {
        state.SkipWithError("could not make the bundle fixture");
        return;
    }
    SystemInstalledIdentities machine = SystemInstalledIdentities::current(systemCommandRunner());
    // A copy of this machine's sources, with the fixture added as one more root. The second
    // harvester is built from it, so the real places and the generated bundles are read in one
    // harvest.
    auto sources = machine.sources();
    sources.roots.push_back(fixture);
    const SystemInstalledIdentities harvester(sources);
    InstalledIdentityHarvest harvest;
    double harvestSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        harvest = harvester.harvest();
        // Overwritten on each pass: the counter and the printed figure are the last harvest's, not
        // a mean.
        harvestSeconds = secondsSince(start);
        benchmark::DoNotOptimize(harvest);
    }

    // The package tools alone, one after the other, as a shell would run them.
    const auto start = Clock::now();
    const ShellResult dpkg = runCommand(findCommand("dpkg-query"), PackageRegistry::debianArguments(), 60.0);
    const std::string flatpakTool = findCommand("flatpak");
    // Without flatpak nothing is started, and a default result stands in so that the report still
    // has an exit code to print.
    const ShellResult flatpak =
        flatpakTool.empty() ? ShellResult{} : runCommand(flatpakTool, PackageRegistry::flatpakArguments(), 60.0);
    const double toolsSeconds = secondsSince(start);
    state.counters["harvest_s"] = harvestSeconds;
    state.counters["tools_s"] = toolsSeconds;
    // Above 1 the harvest is slower than the tools: 0.6 s against 0.3 s gives 2. A tools time of
    // zero gives 0 instead of a division by zero.
    state.counters["ratio"] = toolsSeconds > 0 ? harvestSeconds / toolsSeconds : 0;
    std::fprintf(stderr,
                 "\ninstalled-identity harvest: %d bundles, %zu identifiers, %zu names, %s\n"
                 "  harvest (last run)             %8.3f s\n"
                 "  dpkg-query -W + flatpak list   %8.3f s   (exits %d, %d; -1: not installed)\n"
                 "  ratio                          %8.2f\n",
                 harvest.bundleCount, harvest.bundleIDs.size(), harvest.names.size(),
                 harvest.succeeded ? "succeeded" : "not succeeded", harvestSeconds, toolsSeconds, dpkg.exit,
                 flatpak.exit, toolsSeconds > 0 ? harvestSeconds / toolsSeconds : 0.0);
}

BENCHMARK(BM_InstalledIdentityHarvest)->Unit(benchmark::kMillisecond)->Iterations(5);

// A home whose ~/.config, ~/.local/share and ~/.cache hold 10,000 entries
// in all, a few of them the hunted app's.
const std::string& homeFixture() {
    static const std::string home = [] {
        std::string folder = privateFolder("footprint-home");
        if (folder.empty()) return folder;
        const char* places[] = {"/.config/", "/.local/share/", "/.cache/"};
        for (int index = 0; index < kEntries; ++index) {
            // The entries take turns over the three places, so ~/.config gets 3,334 and the other
            // two 3,333 each. Their names share nothing with the hunted app's identifier or names.
            std::filesystem::create_directories(folder + places[index % 3] + "someapp-" + std::to_string(index));
        }
        // Four folders carry the app's names: its identifier in each of the three places, and the
        // lower-case editor in ~/.config, which is the embedded name given to the hunt.
        for (const char* place : places) std::filesystem::create_directories(folder + place + "org.bench.Editor");
        std::filesystem::create_directories(folder + "/.config/editor");
        return folder;
    }();
    return home;
}

// Sets up the identity, the surfaces and the home once, then times only the hunt, 20 times over
// the same unchanged tree.
void BM_FootprintHunt(benchmark::State& state) {
    const std::string home = homeFixture();
    if (home.empty()) {
        state.SkipWithError("could not make the home fixture");
        return;
    }
    Places::Sources placeSources;
    // The surfaces are worked out from this made-up home, not from the user's own.
    placeSources.home = home;
    placeSources.uid = ::getuid();
    const Places places(placeSources);
    FootprintHuntInputs inputs;
    inputs.identity.bundleID = "org.bench.Editor";
    inputs.identity.displayName = "Editor";
    inputs.identity.embeddedNames = {"editor"};
    inputs.bundlePath = "/usr/share/applications/org.bench.Editor.desktop";
    inputs.surfaces = huntSurfaces(places);
    inputs.home = places.home();
    // Surfaces can share a path, so the report gives both their number and the number of different
    // paths.
    std::set<std::string> distinct;
    for (const auto& surface : inputs.surfaces) distinct.insert(surface.path);

    AppFootprint footprint;
    // Starts far above any real time, so the first pass replaces it. The least of the runs is kept
    // because other load on the machine can only make a run slower.
    double best = 1e9;
    for (auto _ : state) {
        const auto start = Clock::now();
        footprint = huntFootprint(inputs);
        best = std::min(best, secondsSince(start));
        benchmark::DoNotOptimize(footprint);
    }
    state.counters["found"] = static_cast<double>(footprint.paths.size());
    state.counters["best_ms"] = best * 1000;
    std::fprintf(stderr,
                 "\nfootprint hunt over %d entries: %zu found, %zu surfaces (%zu distinct), best %.1f ms\n", kEntries,
                 footprint.paths.size(), inputs.surfaces.size(), distinct.size(), best * 1000);
}

BENCHMARK(BM_FootprintHunt)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
