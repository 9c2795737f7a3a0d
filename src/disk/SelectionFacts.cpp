#include "disk/SelectionFacts.h"

#include "base/HashCombine.h"
#include "base/RawEnum.h"
#include "files/DiskFormat.h"
#include "files/FileDetails.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

namespace vantry {

namespace {

// The values of a tally, largest total first; `before` breaks ties.
template <class Key, class Value, class Before>
std::vector<Value> byTotal(const std::map<Key, std::int64_t>& tally, auto value, Before before) {
    std::vector<std::pair<Value, std::int64_t>> entries;
    entries.reserve(tally.size());
    for (const auto& [key, total] : tally) entries.emplace_back(value(key), total);
    std::sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) {
        if (a.second != b.second) return a.second > b.second;
        return before(a.first, b.first);
    });
    std::vector<Value> out;
    out.reserve(entries.size());
    for (auto& entry : entries) out.push_back(std::move(entry.first));
    return out;
}

template <RawEnum E>
std::vector<E> byTotalThenRawName(const std::map<E, std::int64_t>& tally) {
    return byTotal<E, E>(
        tally, [](E e) { return e; }, [](E a, E b) { return rawValue(a) < rawValue(b); });
}

std::string bytesText(std::int64_t bytes) {
    return diskByteFormatter().string(std::max<std::int64_t>(bytes, 0));
}

}  // namespace

SelectionVerdict SelectionVerdict::choose(int picked, int vouched, std::int64_t freedBytes) {
    if (picked < 1) return nothingChosen();
    const int unvouched = std::max(picked - vouched, 0);
    if (unvouched == 0) return allVouched(freedBytes);
    if (vouched > 0) return partlyVouched(freedBytes, unvouched);
    return noneVouched(picked);
}

const FileKind& SelectionFacts::folderKind() {
    static const FileKind kind{"public.folder", "Folder"};
    return kind;
}

const FileKind& SelectionFacts::otherKind() {
    static const FileKind kind{"public.item", "Other"};
    return kind;
}

SelectionFacts SelectionFacts::make(const std::vector<CategoryFile>& files, const std::set<std::string>& selectedPaths,
                                    const std::set<std::string>& approvedConcerns,
                                    const std::unordered_map<std::string, FileKind>& kindsByPath,
                                    const std::set<std::string>& measuringPaths) {
    SelectionFacts facts;
    if (selectedPaths.empty() && approvedConcerns.empty()) return facts;
    std::map<DiskCategoryID, std::int64_t> placeTally;
    std::map<std::pair<std::string, std::string>, std::int64_t> kindTally;
    std::map<EvidenceKind, std::int64_t> evidenceTally;

    for (const CategoryFile& file : files) {
        const FileCandidate& candidate = file.candidate;
        if (!selectedPaths.contains(candidate.path) && !approvedConcerns.contains(candidate.path)) continue;
        const std::int64_t b = candidate.bytes;
        facts.count += 1;
        facts.bytes += b;
        if (measuringPaths.contains(candidate.path)) facts.stillMeasuring += 1;
        if (facts.count == 1) {
            facts.single = file;
        } else {
            facts.single.reset();
        }
        placeTally[candidate.category] += b;

        const FileKind* kind = &otherKind();
        if (candidate.isDirectory) {
            kind = &folderKind();
        } else if (auto found = kindsByPath.find(candidate.path); found != kindsByPath.end()) {
            kind = &found->second;
        }
        kindTally[{kind->id, kind->title}] += b;

        if (file.evidence) {
            facts.vouched += 1;
            facts.freeableBytes += b;
            evidenceTally[*file.evidence] += b;
        }
        if (file.concern) facts.needsYou += 1;

        if (auto date = candidate.lastOpened.date()) {
            if (!facts.oldest || *date < *facts.oldest) facts.oldest = *date;
            if (!facts.newest || !(*date < *facts.newest)) facts.newest = *date;
        } else {
            facts.undated += 1;
        }
    }

    facts.places = byTotalThenRawName(placeTally);
    facts.elsewhere = byTotalThenRawName(evidenceTally);
    using KindKey = std::pair<std::string, std::string>;
    facts.kinds = byTotal<KindKey, FileKind>(
        kindTally,
        [](const KindKey& key) {
            return FileKind{key.first, key.second};
        },
        [](const FileKind& a, const FileKind& b) { return std::tie(a.id, a.title) < std::tie(b.id, b.title); });
    return facts;
}

const SelectionFacts& SelectionFacts::empty() {
    static const SelectionFacts facts;
    return facts;
}

std::string SelectionFacts::verdictSentence(const SelectionVerdict& verdict) {
    switch (verdict.kind()) {
        case SelectionVerdict::Kind::allVouched:
            return "Vantry can account for all of these. Removing them frees " + bytesText(verdict.frees()) +
                   " and costs you nothing you cannot get back.";
        case SelectionVerdict::Kind::partlyVouched:
            if (verdict.unvouched() == 1) {
                return "One of these has no copy Vantry knows about \u2014 treat it as the only one. The rest frees " +
                       bytesText(verdict.frees()) + ".";
            }
            return groupedInteger(verdict.unvouched()) +
                   " of these have no copy Vantry knows about \u2014 treat them as the only ones. The rest frees " +
                   bytesText(verdict.frees()) + ".";
        case SelectionVerdict::Kind::noneVouched:
            if (verdict.count() == 1) {
                return "Vantry has nothing to say about this one. It has not found a copy anywhere else, so treat it "
                       "as the only one.";
            }
            return "Vantry has nothing to say about these. It has not found a copy anywhere else, so treat them as "
                   "the only ones.";
        case SelectionVerdict::Kind::nothingChosen: return "Pick something to see what removing it would cost.";
    }
    return {};
}

}  // namespace vantry

std::size_t std::hash<vantry::SelectionFacts>::operator()(const vantry::SelectionFacts& facts) const {
    using vantry::hashInto;
    std::size_t seed = 0;
    hashInto(seed, facts.count);
    hashInto(seed, facts.bytes);
    hashInto(seed, facts.freeableBytes);
    hashInto(seed, facts.needsYou);
    for (auto place : facts.places) hashInto(seed, static_cast<int>(place));
    hashInto(seed, facts.places.size());
    for (const auto& kind : facts.kinds) {
        hashInto(seed, kind.id);
        hashInto(seed, kind.title);
    }
    hashInto(seed, facts.kinds.size());
    for (const auto& date : {facts.oldest, facts.newest}) {
        hashInto(seed, date.has_value());
        if (date) hashInto(seed, *date);
    }
    hashInto(seed, facts.undated);
    for (auto kind : facts.elsewhere) hashInto(seed, static_cast<int>(kind));
    hashInto(seed, facts.elsewhere.size());
    hashInto(seed, facts.vouched);
    hashInto(seed, facts.stillMeasuring);
    hashInto(seed, facts.single.has_value());
    if (facts.single) hashInto(seed, *facts.single);
    return seed;
}
