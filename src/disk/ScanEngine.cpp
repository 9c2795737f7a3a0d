/*
 * Decides which files of a pool a scan catches, then lists, counts or totals them. A scan's rules
 * are first prepared against one given moment, so cutoffs and folded rule text are worked out once
 * per scan, not once per file. Each file then goes through Question::catches, which checks the
 * places and combines the results of holds, and holds reads kind and name through a small fact
 * source. Functions taking FileKinds look those up per file, while those taking PoolFacts read
 * them by pool index, so the facts must describe the same pool in the same order.
 */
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

// Comparators such as over or ever belong neither here nor in isNegative, and judged turns them
// down.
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
        // Reached when a number rule carries a comparator such as contains; the file is then not
        // caught.
        default: return false;
    }
}

// A positive comparator holds when the fact does, a negative one when it does not.
bool judged(bool fact, ScanComparator comparator) {
    if (isPositive(comparator)) return fact;
    if (isNegative(comparator)) return !fact;
    // Without a positive or negative sense, as with over on a kind rule, the answer is no whatever
    // the fact is.
    return false;
}


// Case- and diacritic-insensitive containment in the user's locale; the
// part comes folded already.
bool containsFolded(const std::string& text, const std::string& foldedPart) {
    // find places an empty part at position 0 of any text, so without this check it would match
    // every name.
    if (foldedPart.empty()) return false;
    return searchFolded(text).find(foldedPart) != std::string::npos;
}

// How a rule reads a file's kind and folded name: looked up and folded per
// file, or read from the pool's facts.
struct LookedUp {
    // Held by reference, so the map must outlive this object.
    const FileKinds& kinds;
    std::string_view kind(const CategoryFile& file, std::size_t) const { return kindOf(file.candidate, kinds); }
    bool nameContains(const CategoryFile& file, std::size_t, const std::string& foldedPart) const {
        return containsFolded(file.candidate.name, foldedPart);
    }
};

// A name folded and a kind id the caller looked up already.
struct Given {
    std::string_view foldedName;
    std::string_view kindId;
    std::string_view kind(const CategoryFile&, std::size_t) const { return kindId; }
    bool nameContains(const CategoryFile&, std::size_t, const std::string& foldedPart) const {
        return !foldedPart.empty() && foldedName.find(foldedPart) != std::string_view::npos;
    }
};

// Reads by position in the pool, so the index passed in must be a pool index and not a position in
// a filtered list.
struct Recorded {
    const PoolFacts& facts;
    std::string_view kind(const CategoryFile&, std::size_t index) const { return facts.kindOf(index).id; }
    bool nameContains(const CategoryFile& file, std::size_t index, const std::string& foldedPart) const {
        // With no folded names recorded, each name is folded on the spot, which is slower but
        // avoids indexing an empty list.
        if (facts.foldedNames.empty()) return containsFolded(file.candidate.name, foldedPart);
        return !foldedPart.empty() && facts.foldedNames[index].find(foldedPart) != std::string_view::npos;
    }
};

// Tests one rule on one file. A value of the wrong type, such as text on a size rule, gives false
// before the comparator is asked, so a negative comparator cannot turn it into a match.
template <class Facts>
bool holds(const CategoryFile& file, std::size_t index, const Prepared& prepared, const Facts& facts) {
    const Criterion& rule = prepared.criterion;
    const FileCandidate& candidate = file.candidate;
    switch (rule.attribute) {
        case ScanAttribute::size: {
            auto limit = rule.value.asBytes();
            // The limit itself is outside: with over and 1000 bytes, a file of 1000 fails and one
            // of 1001 passes.
            return limit && compares(candidate.bytes, rule.comparator, *limit);
        }
        case ScanAttribute::lastOpened:
            return lastOpenedMatches(candidate.lastOpened, rule.comparator, prepared.cutoff);
        case ScanAttribute::timesOpened: {
            auto limit = rule.value.asCount();
            // A missing use count is not read as zero, so such a file fails "under 5" as well as
            // "over 5".
            return limit && candidate.useCount &&
                   compares(static_cast<std::int64_t>(*candidate.useCount), rule.comparator, *limit);
        }
        case ScanAttribute::kind: {
            const std::string* wanted = rule.value.asKind();
            // Must come before judged, since doesNotMatch against an empty kind would catch any
            // file that has a kind.
            if (wanted == nullptr || wanted->empty()) return false;
            return judged(facts.kind(file, index) == *wanted, rule.comparator);
        }
        case ScanAttribute::name: {
            const std::string* part = rule.value.asText();
            // Refused before judged, because an empty part is reported as not found and
            // doesNotContain would turn that into a match for every file.
            if (part == nullptr || isBlankRuleText(*part)) return false;
            // prepare fills foldedText for name rules with text; the line below serves a Prepared
            // built without it, at the cost of folding the part again per file.
            if (prepared.foldedText) return judged(facts.nameContains(file, index, *prepared.foldedText), rule.comparator);
            return judged(facts.nameContains(file, index, searchFolded(*part)), rule.comparator);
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

// One question made ready: its rules prepared and its places as flags.
class Question {
public:
    Question(const Scan& scan, Date now) : scan_(scan), prepared_(prepare(scan.criteria, now)) {
        for (auto place : scan.places) inPlaces_[static_cast<std::size_t>(place)] = true;
        // Rules have no side effects, so the cheap ones go first and settle
        // most files before a kind or a name is read.
        std::ranges::stable_partition(prepared_, [](const Prepared& prepared) {
            return prepared.criterion.attribute != ScanAttribute::kind && prepared.criterion.attribute != ScanAttribute::name;
        });
    }

    template <class Facts>
    bool catches(const CategoryFile& file, std::size_t index, const Facts& facts) const {
        if (!scan_.places.empty() && !inPlaces_[static_cast<std::size_t>(file.candidate.category)]) return false;
        // A scan without rules catches whatever lies in its places. Without this line any_of over
        // an empty list would be false and such a scan could catch nothing.
        if (prepared_.empty()) return true;
        auto rule = [&](const Prepared& prepared) { return holds(file, index, prepared, facts); };
        return scan_.match == ScanMatch::all ? std::ranges::all_of(prepared_, rule) : std::ranges::any_of(prepared_, rule);
    }

private:
    // A reference, so the scan must outlive the question.
    const Scan& scan_;
    std::vector<Prepared> prepared_;
    // Indexed by the enum's value, so the category values must run from 0 without gaps.
    std::array<bool, allCases<DiskCategoryID>().size()> inPlaces_{};
};

// The pool files a scan catches, in pool order, each handed to `take` with its index.
template <class Facts, class Take>
void select(const Scan& scan, const std::vector<CategoryFile>& pool, Date now, const Facts& facts, Take&& take) {
    const Question question(scan, now);
    for (std::size_t index = 0; index < pool.size(); ++index) {
        if (question.catches(pool[index], index, facts)) take(pool[index], index);
    }
}

}  // namespace

// Gives the moment that many seconds before now, held between distantPast and distantFuture. With
// now at 1,000,000 s and an age of 86,400 s the result is 913,600 s; a negative age lands after
// now.
Date cutoffBefore(Date now, double seconds) {
    using namespace std::chrono;
    const double nowSeconds = duration<double>(now.time_since_epoch()).count();
    const double low = duration<double>(distantPast().time_since_epoch()).count();
    const double high = duration<double>(distantFuture().time_since_epoch()).count();
    const double target = nowSeconds - seconds;
    // The bounds are checked as doubles before any cast, because casting a double that does not
    // fit the integer tick count is undefined. NaN compares false with everything, so it needs its
    // own test.
    if (std::isnan(target) || target <= low) return distantPast();
    if (target >= high) return distantFuture();
    // Subtracting whole nanoseconds keeps a whole-second age exact; an age
    // too long for that is placed from the seconds instead.
    if (std::fabs(seconds) < 9e9) return now - duration_cast<Date::duration>(duration<double>(seconds));
    // Ages of 9e9 seconds (about 285 years) or more end here. Near 8e9 seconds neighbouring
    // doubles lie about a microsecond apart, so the result can be off by that much.
    return Date(duration_cast<Date::duration>(duration<double>(target)));
}

std::vector<Prepared> prepare(const std::vector<Criterion>& criteria, Date now) {
    std::vector<Prepared> prepared;
    prepared.reserve(criteria.size());
    for (const auto& criterion : criteria) {
        std::optional<Date> cutoff;
        // An age gets its cutoff whatever the attribute is, though holds reads it just for
        // lastOpened. Using the one now measures the scan's rules from the same moment.
        if (auto age = criterion.value.asAge()) cutoff = cutoffBefore(now, *age);
        std::optional<std::string> folded;
        if (const std::string* text = criterion.value.asText(); text && criterion.attribute == ScanAttribute::name) {
            folded = searchFolded(*text);
        }
        prepared.push_back(Prepared{criterion, cutoff, std::move(folded)});
    }
    return prepared;
}

// Compares dates, not ages: with a cutoff 30 days back, before catches a file opened 40 days ago
// and after catches one opened 10 days ago. A missing date or cutoff fails both.
bool lastOpenedMatches(const LastOpened& lastOpened, ScanComparator comparator, std::optional<Date> cutoff) {
    const auto date = lastOpened.date();
    switch (comparator) {
        case ScanComparator::before: return date && cutoff && *date < *cutoff;
        case ScanComparator::after: return date && cutoff && *date > *cutoff;
        case ScanComparator::ever: return date.has_value();
        // Asks for the recorded kind instead of a missing date, so a file with no date but another
        // kind matches neither ever nor never.
        case ScanComparator::never: return lastOpened.kind() == LastOpened::Kind::never;
        default: return false;
    }
}

bool matches(const CategoryFile& file, const Prepared& prepared, const FileKinds& kinds) {
    // The 0 is a filler, as LookedUp ignores the index; Recorded would read the facts of the first
    // pool file.
    return holds(file, 0, prepared, LookedUp{kinds});
}

// The name must be folded the way searchFolded folds the rule's text, or names differing in case
// or accents are missed.
bool matches(const CategoryFile& file, const Prepared& prepared, std::string_view foldedName, std::string_view kind) {
    return holds(file, 0, prepared, Given{foldedName, kind});
}

// A directory is settled before the map is asked, so an entry for its path has no effect. The view
// may point into kinds, which must stay alive and unchanged while it is used.
std::string_view kindOf(const FileCandidate& candidate, const FileKinds& kinds) {
    if (candidate.isDirectory) return kFolderKind;
    auto found = kinds.find(candidate.path);
    return found == kinds.end() ? kItemKind : std::string_view(found->second.id);
}

// Adds to files, bytes and biggest without clearing them, so a pool can be passed in pieces; start
// from empty values for a fresh result.
void collect(const Scan& scan, const std::vector<CategoryFile>& pool, Date now, const FileKinds& kinds,
             std::vector<CategoryFile>& files, std::int64_t& bytes, std::optional<CategoryFile>& biggest) {
    select(scan, pool, now, LookedUp{kinds}, [&](const CategoryFile& file, std::size_t) {
        files.push_back(file);
        bytes += file.candidate.bytes;
        if (ScanResult::outgrows(file, biggest)) biggest = file;
    });
}

// Adds to both totals instead of setting them, so the caller zeroes them first.
void count(const Scan& scan, const std::vector<CategoryFile>& pool, Date now, const FileKinds& kinds,
           std::int64_t& count, std::int64_t& bytes) {
    select(scan, pool, now, LookedUp{kinds}, [&](const CategoryFile& file, std::size_t) {
        ++count;
        bytes += file.candidate.bytes;
    });
}

// The place scan picks files from the pool, then each lens runs over that smaller list. One lens
// catching a file is enough to keep it, so adding a lens to others can widen the result but not
// beyond the place.
ScanResult answer(const ScanComposition& composition, const std::vector<CategoryFile>& pool, Date now,
                  const FileKinds& kinds) {
    ScanResult placed;
    collect(composition.place, pool, now, kinds, placed.files, placed.bytes, placed.biggest);
    if (composition.lenses.empty()) return placed;

    // The views point at paths inside placed.files, so that vector must stay unchanged until the
    // filter below is done; erasing in place would move the strings under them.
    std::unordered_set<std::string_view> kept;
    for (const auto& lens : composition.lenses) {
        select(lens, placed.files, now, LookedUp{kinds},
               [&](const CategoryFile& file, std::size_t) { kept.insert(file.candidate.path); });
    }
    std::vector<CategoryFile> narrowed;
    // Walking the placed files, not the set, keeps pool order and keeps files that share a path.
    for (const auto& file : placed.files) {
        if (kept.contains(file.candidate.path)) narrowed.push_back(file);
    }
    return ScanResult(std::move(narrowed));
}

void count(const Scan& scan, const std::vector<CategoryFile>& pool, const PoolFacts& facts, Date now,
           std::int64_t& count, std::int64_t& bytes) {
    select(scan, pool, now, Recorded{facts}, [&](const CategoryFile& file, std::size_t) {
        ++count;
        bytes += file.candidate.bytes;
    });
}

// Makes the same two-step choice from recorded facts, but returns pool indexes in rising order
// instead of copied files.
std::vector<std::size_t> answer(const ScanComposition& composition, const std::vector<CategoryFile>& pool,
                                const PoolFacts& facts, Date now) {
    std::vector<std::size_t> placed;
    select(composition.place, pool, now, Recorded{facts},
           [&](const CategoryFile&, std::size_t index) { placed.push_back(index); });
    if (composition.lenses.empty()) return placed;

    // A lens keeps a path, so every placed file with that path stays.
    std::vector<Question> lenses;
    lenses.reserve(composition.lenses.size());
    for (const auto& lens : composition.lenses) lenses.emplace_back(lens, now);
    // Sized to the pool, not to placed, because its slots are pool indexes.
    std::vector<bool> kept(pool.size(), false);
    for (std::size_t index : placed) {
        const bool caught = std::ranges::any_of(
            lenses, [&](const Question& lens) { return lens.catches(pool[index], index, Recorded{facts}); });
        // Files sharing a path share one slot. If firstOfPath is 2 for both files 2 and 7, a lens
        // catching just 7 marks slot 2 and both stay.
        if (caught) kept[facts.firstOfPath[index]] = true;
    }
    // Runs after the marking is complete, since a later file can keep an earlier one with the same
    // path.
    std::erase_if(placed, [&](std::size_t index) { return !kept[facts.firstOfPath[index]]; });
    return placed;
}

// Walks the pool once and asks each scan about each file; counts[i] belongs to scans[i]. A file
// caught by two scans adds to both, so the counts can sum to more than the pool.
std::vector<ScanCount> countEach(const std::vector<Scan>& scans, const std::vector<CategoryFile>& pool,
                                 const PoolFacts& facts, Date now) {
    std::vector<Question> questions;
    questions.reserve(scans.size());
    for (const auto& scan : scans) questions.emplace_back(scan, now);
    std::vector<ScanCount> counts(scans.size());
    const Recorded recorded{facts};
    for (std::size_t index = 0; index < pool.size(); ++index) {
        const CategoryFile& file = pool[index];
        for (std::size_t at = 0; at < questions.size(); ++at) {
            if (!questions[at].catches(file, index, recorded)) continue;
            ++counts[at].count;
            counts[at].bytes += file.candidate.bytes;
        }
    }
    return counts;
}

}  // namespace ScanEngine

}  // namespace vantry

// Hash no field here that equality ignores, or equal compositions could land in different buckets.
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

// With no lens the place scan comes back with its own id; with one lens a new user scan is built
// under a random id, so repeated calls give different ids. Several lenses give nothing.
std::optional<Scan> ScanComposition::singleScan() const {
    if (lenses.size() > 1) return std::nullopt;
    if (lenses.empty()) return place;
    const Scan& lens = lenses.front();
    Scan single{UUID::random(), lens.name, lens.places, lens.criteria, lens.match, ScanOrigin::user};
    if (!place.places.empty()) {
        // Two differing place lists give no single scan. If the lens names no places it takes
        // those of the place scan, and if the place scan names none the lens keeps its own.
        if (!lens.places.empty() && lens.places != place.places) return std::nullopt;
        single.places = place.places;
    }
    return single;
}

}  // namespace vantry
