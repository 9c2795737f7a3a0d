// Saved scans over one large disk scan's pool: the rail recounts every scan
// on each change, and the suggestions run up to seven engine passes. Costs
// should follow the pool size, with name rules the dearest per file.
#include "disk/CategoryFile.h"
#include "disk/ScanEngine.h"
#include "disk/ScanSuggestions.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vantry;

struct LargePool {
    std::vector<CategoryFile> files;
    FileKinds kinds;
    Date now = Date(std::chrono::seconds(1'785'000'000));
};

LargePool poolOf(int count) {
    static const char* const kinds[] = {"com.adobe.pdf", "public.jpeg", "com.apple.quicktime-movie", "public.zip-archive"};
    std::mt19937 random(11);
    LargePool pool;
    pool.files.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        CategoryFile file;
        file.candidate.path = "/home/user/folder" + std::to_string(index % 97) + "/Fichier résumé " + std::to_string(index);
        file.candidate.name = file.candidate.path.substr(file.candidate.path.rfind('/') + 1);
        file.candidate.bytes = static_cast<std::int64_t>(random() % 4'000'000'000u);
        file.candidate.category = static_cast<DiskCategoryID>(random() % 14);
        const auto age = std::chrono::seconds(random() % 200'000'000u);
        file.candidate.lastOpened = random() % 4 == 0 ? LastOpened::never() : LastOpened::at(pool.now - age);
        file.candidate.isDirectory = random() % 20 == 0;
        if (random() % 3 == 0) file.evidence = EvidenceKind::copyElsewhere;
        pool.files.push_back(file);
        if (random() % 2 == 0) pool.kinds[file.candidate.path] = FileKind{kinds[random() % 4], "kind"};
    }
    return pool;
}

Criterion rule(ScanAttribute attribute, ScanComparator comparator, ScanValue value) {
    return Criterion{UUID::random(), attribute, comparator, std::move(value)};
}

void BM_RailRecount(benchmark::State& state) {
    const auto pool = poolOf(static_cast<int>(state.range(0)));
    const std::vector<Scan> rail{Scan::neverOpened(), Scan::overAYearAgo(31'536'000), Scan::bigFiles(),
                                 Scan::installersAlreadyUsed(), Scan::alsoInICloud()};
    for (auto _ : state) {
        for (const auto& scan : rail) {
            std::int64_t count = 0;
            std::int64_t bytes = 0;
            ScanEngine::count(scan, pool.files, pool.now, pool.kinds, count, bytes);
            benchmark::DoNotOptimize(count);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * static_cast<std::int64_t>(rail.size()));
}
BENCHMARK(BM_RailRecount)->Arg(10'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

void BM_NameRule(benchmark::State& state) {
    const auto pool = poolOf(static_cast<int>(state.range(0)));
    Scan scan{UUID::random(), "named", {}, {rule(ScanAttribute::name, ScanComparator::contains, ScanValue::text("RESUME 12"))},
              ScanMatch::all, ScanOrigin::user};
    for (auto _ : state) {
        std::int64_t count = 0;
        std::int64_t bytes = 0;
        ScanEngine::count(scan, pool.files, pool.now, pool.kinds, count, bytes);
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NameRule)->Arg(200'000)->Unit(benchmark::kMillisecond);

void BM_Suggestions(benchmark::State& state) {
    const auto pool = poolOf(static_cast<int>(state.range(0)));
    const std::vector<Scan> existing{Scan::neverOpened(), Scan::bigFiles()};
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScanSuggestions::suggestions(pool.files, pool.now, pool.kinds, existing, 31'536'000));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Suggestions)->Arg(200'000)->Unit(benchmark::kMillisecond);

}  // namespace
