#include "disk/ScanEngine.h"

#include "base/HashCombine.h"
#include "disk/SearchFolding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <unordered_set>

namespace vantry {

namespace ScanEngine {

namespace {

constexpr std::string_view kFolderKind = "public.folder";
constexpr std::string_view kItemKind = "public.item";

bool isPositive(ScanComparator comparator) {
    return comparator == ScanComparator::matches || comparator == ScanComparator::contains ||
           comparator == ScanComparator::holds;
}

bool isNegative(ScanComparator comparator) {
    return comparator == ScanComparator::doesNotMatch || comparator == ScanComparator::doesNotContain ||
           comparator == ScanComparator::doesNotHold;
}

// over/after mean greater, under/before smaller; equal never matches.
template <class Number>
bool compares(Number actual, ScanComparator comparator, Number limit) {
    switch (comparator) {
        case ScanComparator::over:
        case ScanComparator::after: return actual > limit;
        case ScanComparator::under:
        case ScanComparator::before: return actual < limit;
        default: return false;
    }
}

// A positive comparator holds when the fact does, a negative one when it does not.
bool judged(bool fact, ScanComparator comparator) {
    if (isPositive(comparator)) return fact;
    if (isNegative(comparator)) return !fact;
    return false;
}


// The pool files a scan catches, in pool order, each handed to `take`.
template <class Take>
void select(const Scan& scan, const std::vector<CategoryFile>& pool, Date now, const FileKinds& kinds, Take&& take) {
    const auto prepared = prepare(scan.criteria, now);
    std::array<bool, allCases<DiskCategoryID>().size()> inPlaces{};
    for (auto place : scan.places) inPlaces[static_cast<std::size_t>(place)] = true;
    const bool everywhere = scan.places.empty();
    for (const auto& file : pool) {
        if (!everywhere && !inPlaces[static_cast<std::size_t>(file.candidate.category)]) continue;
        bool caught = true;
        if (!prepared.empty()) {
            auto holds = [&](const Prepared& rule) { return matches(file, rule, kinds); };
            caught = scan.match == ScanMatch::all ? std::ranges::all_of(prepared, holds)
                                                  : std::ranges::any_of(prepared, holds);
        }
        if (caught) take(file);
    }
}

}  // namespace

Date cutoffBefore(Date now, double seconds) {
    using namespace std::chrono;
    const double nowSeconds = duration<double>(now.time_since_epoch()).count();
    const double low = duration<double>(distantPast().time_since_epoch()).count();
    const double high = duration<double>(distantFuture().time_since_epoch()).count();
    const double target = nowSeconds - seconds;
    if (std::isnan(target) || target <= low) return distantPast();
    if (target >= high) return distantFuture();
    // Subtracting whole nanoseconds keeps a whole-second age exact; an age
    // too long for that is placed from the seconds instead.
    if (std::fabs(seconds) < 9e9) return now - duration_cast<Date::duration>(duration<double>(seconds));
    return Date(duration_cast<Date::duration>(duration<double>(target)));
}

std::vector<Prepared> prepare(const std::vector<Criterion>& criteria, Date now) {
    std::vector<Prepared> prepared;
    prepared.reserve(criteria.size());
    for (const auto& criterion : criteria) {
        std::optional<Date> cutoff;
        if (auto age = criterion.value.asAge()) cutoff = cutoffBefore(now, *age);
        std::optional<std::string> folded;
        if (const std::string* text = criterion.value.asText(); text && criterion.attribute == ScanAttribute::name) {
            folded = searchFolded(*text);
        }
        prepared.push_back(Prepared{criterion, cutoff, std::move(folded)});
    }
    return prepared;
}

bool lastOpenedMatches(const LastOpened& lastOpened, ScanComparator comparator, std::optional<Date> cutoff) {
    const auto date = lastOpened.date();
    switch (comparator) {
        case ScanComparator::before: return date && cutoff && *date < *cutoff;
        case ScanComparator::after: return date && cutoff && *date > *cutoff;
        case ScanComparator::ever: return date.has_value();
        case ScanComparator::never: return lastOpened.kind() == LastOpened::Kind::never;
        default: return false;
    }
}

std::string_view kindOf(const FileCandidate& candidate, const FileKinds& kinds) {
    if (candidate.isDirectory) return kFolderKind;
    auto found = kinds.find(candidate.path);
    return found == kinds.end() ? kItemKind : std::string_view(found->second.id);
}

bool matches(const CategoryFile& file, const Prepared& prepared, const FileKinds& kinds) {
    // Only the rule that reads a fact pays for it.
    switch (prepared.criterion.attribute) {
        case ScanAttribute::name: return matches(file, prepared, searchFolded(file.candidate.name), {});
        case ScanAttribute::kind: return matches(file, prepared, {}, kindOf(file.candidate, kinds));
        default: return matches(file, prepared, {}, {});
    }
}

bool matches(const CategoryFile& file, const Prepared& prepared, std::string_view foldedName, std::string_view kind) {
    const Criterion& rule = prepared.criterion;
    const FileCandidate& candidate = file.candidate;
    switch (rule.attribute) {
        case ScanAttribute::size: {
            auto limit = rule.value.asBytes();
            return limit && compares(candidate.bytes, rule.comparator, *limit);
        }
        case ScanAttribute::lastOpened:
            return lastOpenedMatches(candidate.lastOpened, rule.comparator, prepared.cutoff);
        case ScanAttribute::timesOpened: {
            auto limit = rule.value.asCount();
            return limit && candidate.useCount &&
                   compares(static_cast<std::int64_t>(*candidate.useCount), rule.comparator, *limit);
        }
        case ScanAttribute::kind: {
            const std::string* wanted = rule.value.asKind();
            if (wanted == nullptr || wanted->empty()) return false;
            return judged(kind == *wanted, rule.comparator);
        }
        case ScanAttribute::name: {
            const std::string* part = rule.value.asText();
            if (part == nullptr || isBlankRuleText(*part)) return false;
            const std::string folded = prepared.foldedText ? std::string() : searchFolded(*part);
            const std::string& foldedPart = prepared.foldedText ? *prepared.foldedText : folded;
            // Case- and diacritic-insensitive, both sides folded in the user's locale.
            return judged(!foldedPart.empty() && foldedName.find(foldedPart) != std::string_view::npos,
                          rule.comparator);
        }
        case ScanAttribute::whereItLives: {
            auto place = rule.value.asPlace();
            return place && judged(candidate.category == *place, rule.comparator);
        }
        case ScanAttribute::alreadyUsedToInstall:
            return judged(file.evidence == EvidenceKind::alreadyInstalled, rule.comparator);
        case ScanAttribute::copyInICloud: return judged(file.evidence == EvidenceKind::copyElsewhere, rule.comparator);
    }
    return false;
}

void collect(const Scan& scan, const std::vector<CategoryFile>& pool, Date now, const FileKinds& kinds,
             std::vector<CategoryFile>& files, std::int64_t& bytes, std::optional<CategoryFile>& biggest) {
    select(scan, pool, now, kinds, [&](const CategoryFile& file) {
        files.push_back(file);
        bytes += file.candidate.bytes;
        if (ScanResult::outgrows(file, biggest)) biggest = file;
    });
}

void count(const Scan& scan, const std::vector<CategoryFile>& pool, Date now, const FileKinds& kinds,
           std::int64_t& count, std::int64_t& bytes) {
    select(scan, pool, now, kinds, [&](const CategoryFile& file) {
        ++count;
        bytes += file.candidate.bytes;
    });
}

ScanResult answer(const ScanComposition& composition, const std::vector<CategoryFile>& pool, Date now,
                  const FileKinds& kinds) {
    ScanResult placed;
    collect(composition.place, pool, now, kinds, placed.files, placed.bytes, placed.biggest);
    if (composition.lenses.empty()) return placed;

    std::unordered_set<std::string_view> kept;
    for (const auto& lens : composition.lenses) {
        select(lens, placed.files, now, kinds, [&](const CategoryFile& file) { kept.insert(file.candidate.path); });
    }
    std::vector<CategoryFile> narrowed;
    for (const auto& file : placed.files) {
        if (kept.contains(file.candidate.path)) narrowed.push_back(file);
    }
    return ScanResult(std::move(narrowed));
}

}  // namespace ScanEngine

}  // namespace vantry

std::size_t std::hash<vantry::ScanComposition>::operator()(const vantry::ScanComposition& composition) const {
    std::size_t seed = std::hash<vantry::Scan>{}(composition.place);
    vantry::hashInto(seed, composition.lenses.size());
    for (const auto& lens : composition.lenses) vantry::hashInto(seed, lens);
    return seed;
}

std::size_t std::hash<vantry::ScanCount>::operator()(const vantry::ScanCount& count) const {
    std::size_t seed = 0;
    vantry::hashInto(seed, count.count);
    vantry::hashInto(seed, count.bytes);
    return seed;
}

namespace vantry {

std::optional<Scan> ScanComposition::singleScan() const {
    if (lenses.size() > 1) return std::nullopt;
    if (lenses.empty()) return place;
    const Scan& lens = lenses.front();
    Scan single{UUID::random(), lens.name, lens.places, lens.criteria, lens.match, ScanOrigin::user};
    if (!place.places.empty()) {
        if (!lens.places.empty() && lens.places != place.places) return std::nullopt;
        single.places = place.places;
    }
    return single;
}

}  // namespace vantry
