// The All Files page's two stages over a 200,000-file pool with the five
// built-in questions and ten saved scans: the pool (kinds, suggestions, rail
// and the tally of every rail scan) runs off the main thread when the scan
// or the scan book change, and should stay under 400 ms; each grouping
// change bands the last composition's answer and rows again, under 150 ms; a
// new selection (answer, rows and bands) is measured beside it.
#include "disk/AllFilesBands.h"
#include "disk/DiskAllPool.h"
#include "platform/qt/QtFileTypes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vantry;

const Date kNow = Date(std::chrono::seconds(1'785'000'000));

struct ScanLists {
    CandidateList everything;
    std::vector<EvidencedFile> safe;
    std::vector<ReviewFile> needsYou;
    ScanBook book;
};

ScanLists listsOf(int count) {
    static const char* const extensions[] = {".pdf", ".jpg", ".mov", ".zip", ".txt", ".deb", ".png", ".iso"};
    static const DiskCategoryID categories[] = {DiskCategoryID::documents, DiskCategoryID::downloads,
                                                DiskCategoryID::photos,    DiskCategoryID::movies,
                                                DiskCategoryID::music,     DiskCategoryID::desktop,
                                                DiskCategoryID::archives,  DiskCategoryID::other};
    std::mt19937 random(7);
    ScanLists lists;
    for (int index = 0; index < count; ++index) {
        FileCandidate file;
        file.name = "Fichier résumé " + std::to_string(index) + extensions[random() % 8];
        file.path = "/home/user/folder" + std::to_string(index % 211) + "/" + file.name;
        file.bytes = static_cast<std::int64_t>(random() % 2'000'000'000u);
        file.category = categories[random() % 8];
        const auto age = std::chrono::seconds(random() % 200'000'000u);
        file.lastOpened = random() % 4 == 0 ? LastOpened::never() : LastOpened::at(kNow - age);
        if (random() % 10 == 0) lists.safe.push_back({file, EvidenceKind::copyElsewhere});
        if (random() % 50 == 0) lists.needsYou.push_back({file, NeedsYouReason::onlyCopyOnThisMac});
        lists.everything.push_back(std::move(file));
    }
    for (int saved = 0; saved < 10; ++saved) {
        lists.book.save(Scan{UUID::random(),
                             "Saved " + std::to_string(saved),
                             {categories[saved % 8]},
                             {Criterion{UUID::random(), ScanAttribute::size, ScanComparator::over,
                                        ScanValue::bytes(100'000'000LL * (saved + 1))},
                              Criterion{UUID::random(), ScanAttribute::name, ScanComparator::contains,
                                        ScanValue::text(std::to_string(saved))}},
                             saved % 2 ? ScanMatch::any : ScanMatch::all,
                             ScanOrigin::user});
    }
    return lists;
}

const ScanLists& lists() {
    static const ScanLists made = listsOf(200'000);
    return made;
}

void BM_AllFilesPool(benchmark::State& state) {
    const ScanLists& scan = lists();
    for (auto _ : state) {
        const DiskAllPool pool =
            DiskAllPool::build(scan.everything, scan.safe, scan.needsYou, scan.book, kNow, QtFileTypes::shared());
        benchmark::DoNotOptimize(pool.tally.size());
    }
    state.SetItemsProcessed(state.iterations() * 200'000);
}
BENCHMARK(BM_AllFilesPool)->Unit(benchmark::kMillisecond)->Iterations(5);

const DiskAllPool& benchPool() {
    const ScanLists& scan = lists();
    static const DiskAllPool pool =
        DiskAllPool::build(scan.everything, scan.safe, scan.needsYou, scan.book, kNow, QtFileTypes::shared());
    return pool;
}

// The place is Whole volume with one question ticked.
const ScanSelection& benchSelection() {
    static const ScanSelection selection{Scan::wholeVolume().id, {Scan::overAYearAgo(kAllFilesYearSeconds).id}};
    return selection;
}

// A new selection: the answer and its rows are made, then banded.
void BM_AllFilesCompose(benchmark::State& state) {
    const DiskAllPool& pool = benchPool();
    for (auto _ : state) {
        const DiskAllComposition composed =
            DiskAllComposition::compose(pool, benchSelection(), DiskAllGrouping::kind, "/home/user");
        benchmark::DoNotOptimize(composed.sections.size());
    }
}
BENCHMARK(BM_AllFilesCompose)->Unit(benchmark::kMillisecond)->Iterations(5);

// One grouping change: the listing of the last composition is banded again.
void BM_AllFilesRegroup(benchmark::State& state) {
    const DiskAllPool& pool = benchPool();
    const auto grouping = static_cast<DiskAllGrouping>(state.range(0));
    const auto earlier = DiskAllComposition::compose(pool, benchSelection(), DiskAllGrouping::nothing, "/home/user").listing;
    for (auto _ : state) {
        const DiskAllComposition composed =
            DiskAllComposition::compose(pool, benchSelection(), grouping, "/home/user", earlier);
        benchmark::DoNotOptimize(composed.sections.size());
    }
    state.SetLabel(std::string(rawValue(grouping)));
}
BENCHMARK(BM_AllFilesRegroup)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
