#include "disk/ScanSuggestions.h"

#include "disk/CategoryFile.h"
#include "disk/ScanEngine.h"
#include "files/DiskFormat.h"

#include <algorithm>
#include <array>
#include <set>
#include <unordered_set>

namespace vantry {

namespace {

constexpr std::string_view kFolderKind = "public.folder";
constexpr std::string_view kItemKind = "public.item";
constexpr std::int64_t kSizeSteps[] = {100'000'000, 500'000'000, 1'000'000'000, 5'000'000'000, 10'000'000'000};
constexpr std::int64_t kFloorBytes = 100'000'000;
constexpr std::size_t kMostCaught = 40;
constexpr std::size_t kBigFilesCrowd = 41;
constexpr std::size_t kMostSuggestions = 3;

Scan suggested(std::string name, std::vector<Criterion> criteria) {
    Scan scan{Scan::stableID(criteria, {}, ScanMatch::all), std::move(name), {}, std::move(criteria), ScanMatch::all,
              ScanOrigin::suggested};
    return scan;
}

// Whether some scan already asks the same: the same match, places and rules
// as sets (rules by content, their ids ignored).
bool isAsked(const Scan& candidate, const std::vector<Scan>& existing) {
    const std::set<DiskCategoryID> places(candidate.places.begin(), candidate.places.end());
    const std::unordered_set<Criterion> rules(candidate.criteria.begin(), candidate.criteria.end());
    return std::ranges::any_of(existing, [&](const Scan& scan) {
        return scan.match == candidate.match &&
               std::set<DiskCategoryID>(scan.places.begin(), scan.places.end()) == places &&
               std::unordered_set<Criterion>(scan.criteria.begin(), scan.criteria.end()) == rules;
    });
}

// Where the suggestions read a file's kind and count a scan: a kind map by
// path, or the pool's facts by index.
struct KindsByPath {
    const FileKinds& kinds;

    bool known() const { return !kinds.empty(); }
    // Nothing for a file the map lacks.
    const FileKind* kindOf(const std::vector<CategoryFile>& pool, std::size_t index) const {
        auto found = kinds.find(pool[index].candidate.path);
        return found == kinds.end() ? nullptr : &found->second;
    }
    void count(const Scan& scan, const std::vector<CategoryFile>& pool, Date now, std::int64_t& count,
               std::int64_t& bytes) const {
        ScanEngine::count(scan, pool, now, kinds, count, bytes);
    }
};

struct KindsByIndex {
    const PoolFacts& facts;

    bool known() const { return !facts.kindSlots.empty(); }
    const FileKind* kindOf(const std::vector<CategoryFile>&, std::size_t index) const { return &facts.kindOf(index); }
    void count(const Scan& scan, const std::vector<CategoryFile>& pool, Date now, std::int64_t& count,
               std::int64_t& bytes) const {
        ScanEngine::count(scan, pool, facts, now, count, bytes);
    }
};

template <class Kinds>
std::size_t caughtBy(const Scan& scan, const std::vector<CategoryFile>& pool, Date now, const Kinds& kinds) {
    std::int64_t count = 0;
    std::int64_t bytes = 0;
    kinds.count(scan, pool, now, count, bytes);
    return static_cast<std::size_t>(count);
}

template <class Kinds>
std::optional<Scan> neverOpenedKindOf(const std::vector<CategoryFile>& pool, const Kinds& kinds) {
    if (!kinds.known()) return std::nullopt;
    static const FileKind folder{std::string(kFolderKind), "Folder"};
    static const FileKind item{std::string(kItemKind), "Other"};

    // Totals per kind in the order the kinds first appear; of equal totals
    // the kind seen first wins.
    std::vector<std::pair<FileKind, std::int64_t>> totals;
    for (std::size_t index = 0; index < pool.size(); ++index) {
        const CategoryFile& file = pool[index];
        if (file.candidate.lastOpened.kind() != LastOpened::Kind::never) continue;
        const FileKind* kind = &item;
        if (file.candidate.isDirectory) {
            kind = &folder;
        } else if (const FileKind* found = kinds.kindOf(pool, index)) {
            kind = found;
        }
        auto entry = std::ranges::find(totals, *kind, &std::pair<FileKind, std::int64_t>::first);
        if (entry == totals.end()) {
            totals.emplace_back(*kind, file.candidate.bytes);
        } else {
            entry->second += file.candidate.bytes;
        }
    }
    if (totals.empty()) return std::nullopt;
    auto best = totals.begin();
    for (auto entry = totals.begin(); entry != totals.end(); ++entry) {
        if (entry->second > best->second) best = entry;
    }
    if (best->first.id == kItemKind) return std::nullopt;
    return suggested(best->first.title + " you have never opened",
                     {Criterion{UUID::random(), ScanAttribute::kind, ScanComparator::matches,
                                ScanValue::kind(best->first.id)},
                      Criterion{UUID::random(), ScanAttribute::lastOpened, ScanComparator::never,
                                ScanValue::nothing()}});
}

template <class Kinds>
std::optional<Scan> biggerThanOf(const std::vector<CategoryFile>& pool, Date now, const Kinds& kinds) {
    const Scan big = Scan::bigFiles();
    const Criterion* adjustable = big.adjustableCriterion();
    if (adjustable == nullptr || !adjustable->value.asBytes()) return std::nullopt;
    const std::int64_t base = *adjustable->value.asBytes();
    if (caughtBy(big, pool, now, kinds) < kBigFilesCrowd) return std::nullopt;

    for (std::int64_t step : kSizeSteps) {
        if (step <= base) continue;
        const Scan trial = suggested(
            "", {Criterion{UUID::random(), ScanAttribute::size, ScanComparator::over, ScanValue::bytes(step)}});
        const std::size_t caught = caughtBy(trial, pool, now, kinds);
        if (caught >= 2 && caught <= kMostCaught) {
            Scan scan = trial;
            scan.name = "Bigger than " + diskByteFormatter().string(step);
            return scan;
        }
    }
    return std::nullopt;
}

template <class Kinds>
std::vector<Scan> suggestionsOf(const std::vector<CategoryFile>& pool, Date now, const Kinds& kinds,
                                const std::vector<Scan>& existing, double yearSeconds) {
    std::int64_t total = 0;
    for (const auto& file : pool) total += file.candidate.bytes;

    std::vector<Scan> candidates;
    for (auto candidate : {neverOpenedKindOf(pool, kinds), biggerThanOf(pool, now, kinds),
                           ScanSuggestions::quietCategory(pool, now, yearSeconds)}) {
        if (candidate) candidates.push_back(std::move(*candidate));
    }
    const std::int64_t floor = total <= 9'999'999'999 ? kFloorBytes : total / 100;

    std::vector<std::pair<Scan, std::int64_t>> kept;
    for (auto& candidate : candidates) {
        if (isAsked(candidate, existing)) continue;
        std::int64_t count = 0;
        std::int64_t bytes = 0;
        kinds.count(candidate, pool, now, count, bytes);
        if (count >= 2 && bytes >= floor) kept.emplace_back(std::move(candidate), bytes);
    }
    std::ranges::stable_sort(kept, [](const auto& a, const auto& b) {
        if (a.second != b.second) return a.second > b.second;
        return a.first.name < b.first.name;
    });

    std::vector<Scan> result;
    for (auto& [scan, bytes] : kept) {
        if (result.size() == kMostSuggestions) break;
        result.push_back(std::move(scan));
    }
    return result;
}

}  // namespace

namespace ScanSuggestions {

std::optional<Scan> neverOpenedKind(const std::vector<CategoryFile>& pool, const FileKinds& kinds) {
    return neverOpenedKindOf(pool, KindsByPath{kinds});
}

std::optional<Scan> biggerThan(const std::vector<CategoryFile>& pool, Date now, const FileKinds& kinds) {
    return biggerThanOf(pool, now, KindsByPath{kinds});
}

std::optional<Scan> quietCategory(const std::vector<CategoryFile>& pool, Date now, double yearSeconds) {
    const Date cutoff = ScanEngine::cutoffBefore(now, yearSeconds);
    std::array<std::optional<std::int64_t>, allCases<DiskCategoryID>().size()> totals;
    for (const auto& file : pool) {
        const auto opened = file.candidate.lastOpened.date();
        if (!opened || *opened >= cutoff || file.candidate.category == DiskCategoryID::other) continue;
        auto& total = totals[static_cast<std::size_t>(file.candidate.category)];
        total = total.value_or(0) + file.candidate.bytes;
    }
    // Of equal totals the category declared first wins.
    std::optional<DiskCategoryID> best;
    for (auto category : allCases<DiskCategoryID>()) {
        const auto& total = totals[static_cast<std::size_t>(category)];
        if (total && (!best || *total > *totals[static_cast<std::size_t>(*best)])) best = category;
    }
    if (!best) return std::nullopt;
    return suggested(title(*best) + ", not opened in a year",
                     {Criterion{UUID::random(), ScanAttribute::whereItLives, ScanComparator::matches,
                                ScanValue::place(*best)},
                      Criterion{UUID::random(), ScanAttribute::lastOpened, ScanComparator::before,
                                ScanValue::age(yearSeconds)}});
}

std::vector<Scan> suggestions(const std::vector<CategoryFile>& pool, Date now, const FileKinds& kinds,
                              const std::vector<Scan>& existing, double yearSeconds) {
    return suggestionsOf(pool, now, KindsByPath{kinds}, existing, yearSeconds);
}

std::vector<Scan> suggestions(const std::vector<CategoryFile>& pool, Date now, const PoolFacts& facts,
                              const std::vector<Scan>& existing, double yearSeconds) {
    return suggestionsOf(pool, now, KindsByIndex{facts}, existing, yearSeconds);
}

}  // namespace ScanSuggestions

}  // namespace vantry
