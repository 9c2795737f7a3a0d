// A leftovers look over 5,000 fixture folders of 10 files each (50,000
// files): the survey and judge pass should take at most 1.3 times what
// `du -s` takes over the same folders (the counter "vsDu"); and the
// Leftovers page should make, lay out and paint 2,000 items in under
// 100 ms. Run alone:
//   vantry_bench --benchmark_filter=BM_Leftovers
#include "BenchWidgetApp.h"
#include "disk/services/DiskState.h"
#include "leftovers/LeftoverScan.h"
#include "leftovers/LeftoverSurvey.h"
#include "leftovers/views/LeftoversPage.h"
#include "platform/CommandRunner.h"
#include "platform/Places.h"

#include <QCoreApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

using namespace vantry;

// A private home with the fixture folders, made once and removed at exit.
struct FixtureHome {
    // The temporary directory itself, which the destructor removes; home is a subfolder of it, so
    // removing root takes both.
    std::string root;
    std::string home;
    FixtureHome() {
        // A writable array, not a pointer to a literal, because mkdtemp replaces the six X
        // characters in place.
        char pattern[] = "/tmp/vantry-bench-leftovers-XXXXXX";
        root = ::mkdtemp(pattern);
        home = root + "/home";
        for (int folder = 0; folder < 5000; ++folder) {
            const std::string path = home + "/.config/app" + std::to_string(folder);
            std::filesystem::create_directories(path);
            // Ten bytes of content per file keep the data tiny, so a pass over the tree is mostly
            // a matter of its number of entries.
            for (int file = 0; file < 10; ++file) std::ofstream(path + "/f" + std::to_string(file)) << "0123456789";
        }
    }
    ~FixtureHome() {
        std::error_code error;
        // The overload with an error code reports a failure instead of throwing; an exception
        // leaving a destructor would end the process.
        std::filesystem::remove_all(root, error);
    }
};

// Built on the first call and kept until normal exit, so a run that filters out the survey
// benchmark never creates the tree. The caller asks for it before its loop, which leaves the
// creation untimed.
const FixtureHome& fixture() {
    static const FixtureHome made;
    return made;
}

// Answers no match for every candidate, so the corpus adds nothing to what the judge pass
// concludes.
struct NoCorpus : LeftoverCorpusLooking {
    std::optional<LeftoverCorpusMatch> match(const LeftoverCandidate&) const override { return std::nullopt; }
};

void BM_LeftoversSurveyAndJudge(benchmark::State& state) {
    const auto& home = fixture();
    Places places(Places::Sources{home.home, home.root, "", "", "", "", "", ::getuid()});
    LeftoverIdentitySets sets;
    // One installed app that shares no name with the fixture folders app0 to app4999.
    sets.installedBundleIDs = {"org.example.installed"};
    sets.installedAppNames = {"Installed"};
    sets.harvestSucceeded = true;
    double surveySeconds = 0;
    for (auto _ : state) {
        // Timed by hand as well, because the ratio to du is worked out inside this function, once
        // the loop has ended.
        const auto start = std::chrono::steady_clock::now();
        auto collected = LeftoverSurvey::surveyAll(places, true, {}, {});
        auto scan = LeftoverSurvey::judge(collected.candidates, sets, std::chrono::system_clock::now(), collected.read,
                                          collected.refused, allLeftoverVetoesInForce(), NoCorpus{});
        benchmark::DoNotOptimize(scan);
        surveySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const auto start = std::chrono::steady_clock::now();
    const auto measured = runCommand("/usr/bin/du", {"-s", home.home + "/.config"});
    if (!measured.succeeded()) state.SkipWithError("du did not run");
    const double du = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The mean time of one pass divided by the time of du. With three passes taking 1.2 s in total
    // and du taking 0.4 s, the result is 0.4 / 0.4 = 1.0. The lower bound on du prevents a
    // division by zero.
    state.counters["vsDu"] = surveySeconds / static_cast<double>(state.iterations()) / std::max(du, 1e-6);
}
BENCHMARK(BM_LeftoversSurveyAndJudge)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LeftoversPageLayout(benchmark::State& state) {
    bench::widgetApp();
    LeftoverScan scan;
    scan.identitySetsUsable = true;
    scan.readRoots = {LeftoverRoot::caches};
    for (int index = 0; index < 2000; ++index) {
        LeftoverItem item;
        item.id = "/home/user/.cache/app" + std::to_string(index);
        item.name = "app" + std::to_string(index);
        item.root = LeftoverRoot::caches;
        item.paths = {item.id};
        item.sizeBytes = 1000 + index;
        // Mixes two kinds of proof in the list: indexes 0, 3, 6 up to 1998 get the ledger proof
        // (667 items), the other 1,333 the absent bundle ID.
        LeftoverProof proof = index % 3 == 0 ? LeftoverProof{LeftoverProof::Ledger{}} : LeftoverProof{LeftoverProof::BundleIDAbsent{"x"}};
        item.verdict = {LeftoverVerdict::Attributed{{item.name, std::nullopt, std::nullopt, std::nullopt}, proof}};
        scan.items.push_back(std::move(item));
    }
    // Filled once, outside the loop. Each page is handed a plain pointer to it, so it has to
    // outlive them all.
    DiskState disk;
    disk.setLeftoverScan(scan);
    disk.setLeftoverScanned(true);
    for (auto _ : state) {
        LeftoversPageContext context;
        context.leftovers = &disk;
        LeftoversPage page(std::move(context));
        page.resize(1080, 860);
        // Grabbing renders the page into a pixmap without showing it and settles pending layout
        // first, so one iteration covers making, layout and painting.
        QPixmap frame = page.grab();
        benchmark::DoNotOptimize(frame);
        // What the event loop would do before the page goes.
        QCoreApplication::sendPostedEvents();
    }
}
BENCHMARK(BM_LeftoversPageLayout)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
