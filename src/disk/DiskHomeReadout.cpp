#include "disk/DiskHomeReadout.h"

#include "files/BytesOnce.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>

namespace vantry {

std::unordered_set<std::string> offeredPaths(const std::vector<EvidencedFile>& safe,
                                             const std::vector<ReviewFile>& needsYou) {
    std::unordered_set<std::string> paths;
    paths.reserve(safe.size() + needsYou.size());
    for (const auto& file : safe) paths.insert(file.candidate.path);
    for (const auto& file : needsYou) paths.insert(file.candidate.path);
    return paths;
}

namespace {

// A path seen as the text of its two parts joined: the list splits a path
// where it likes (a long last piece stays with its folder), so two parts
// stand for the same path exactly when their joined texts are equal.
struct JoinedPath {
    std::string_view head;
    std::string_view tail;

    std::size_t size() const { return head.size() + tail.size(); }
};

bool sameText(const JoinedPath& a, const JoinedPath& b) {
    if (a.size() != b.size()) return false;
    // Compare run by run, each run lying inside one part of each side.
    std::size_t at = 0;
    while (at < a.size()) {
        const std::string_view left = at < a.head.size() ? a.head.substr(at) : a.tail.substr(at - a.head.size());
        const std::string_view right = at < b.head.size() ? b.head.substr(at) : b.tail.substr(at - b.head.size());
        const std::size_t run = std::min(left.size(), right.size());
        if (left.substr(0, run) != right.substr(0, run)) return false;
        at += run;
    }
    return true;
}

// A hash of the joined text, eight bytes at a time whatever the split.
std::uint64_t joinedHash(const JoinedPath& path) {
    std::uint64_t hash = 0x243f6a8885a308d3ULL ^ path.size();
    std::uint64_t word = 0;
    int filled = 0;
    auto mix = [&hash](std::uint64_t value) {
        hash = (hash ^ value) * 0x9e3779b97f4a7c15ULL;
        hash ^= hash >> 29;
    };
    for (const std::string_view part : {path.head, path.tail}) {
        std::size_t at = 0;
        while (filled != 0 && at < part.size()) {
            word |= static_cast<std::uint64_t>(static_cast<unsigned char>(part[at++])) << (8 * filled);
            if (++filled == 8) {
                mix(word);
                word = 0;
                filled = 0;
            }
        }
        for (; at + 8 <= part.size(); at += 8) {
            std::uint64_t chunk;
            std::memcpy(&chunk, part.data() + at, 8);
            mix(chunk);
        }
        for (; at < part.size(); ++at) {
            word |= static_cast<std::uint64_t>(static_cast<unsigned char>(part[at])) << (8 * filled);
            ++filled;
        }
    }
    mix(word ^ (static_cast<std::uint64_t>(filled) << 59));
    return hash ^ (hash >> 32);
}

// The paths met so far, in one flat open-addressed table sized once. A node
// per path made the piles' walk over a large scan spend most of its time in
// the allocator; what is left is a cache miss per path, which the walk hides
// by hashing a few paths ahead and fetching their slots early.
class PathTable {
public:
    explicit PathTable(std::size_t expected) {
        std::size_t capacity = 16;
        while (capacity < expected * 2) capacity <<= 1;
        slots_.resize(capacity);
        paths_.reserve(expected);
    }

    void prefetch(std::uint64_t hash) const { __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]); }

    // False when the path was met before; `hash` is its joinedHash.
    bool insert(const JoinedPath& path, std::uint64_t hash) {
        const std::size_t mask = slots_.size() - 1;
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            Slot& slot = slots_[at];
            if (slot.entry == 0) {
                paths_.push_back(path);
                slot = {tag, static_cast<std::uint32_t>(paths_.size())};
                if (paths_.size() * 2 > slots_.size()) grow();
                return true;
            }
            if (slot.tag == tag && sameText(paths_[slot.entry - 1], path)) return false;
        }
    }
    bool insert(const JoinedPath& path) { return insert(path, joinedHash(path)); }

private:
    struct Slot {
        std::uint32_t tag = 0;    // the hash's high half
        std::uint32_t entry = 0;  // index into paths_ plus one; 0 is empty
    };

    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (slot.entry == 0) continue;
            std::size_t at = joinedHash(paths_[slot.entry - 1]) & mask;
            while (slots_[at].entry != 0) at = (at + 1) & mask;
            slots_[at] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::vector<JoinedPath> paths_;
};

template <class Visit>
void forEachUndecided(const CandidateList& everything, const std::vector<std::string_view>& offered,
                      std::optional<DiskCategoryID> only, Visit&& visit) {
    PathTable met(everything.size() + offered.size());
    // Offered paths go in first, so a file of theirs counts as met.
    for (std::string_view path : offered) met.insert({path, {}});
    const auto counted = [&](std::size_t at) {
        const DiskCategoryID category = everything.category(at);
        return only ? category == *only : !isUnpooled(category);
    };
    const auto pathAt = [&](std::size_t at) {
        const auto [head, tail] = everything.pathParts(at);
        return JoinedPath{head, tail};
    };
    // Hashes of the next few counted files, their slots already on their way.
    constexpr std::size_t kAhead = 8;
    std::array<std::pair<std::size_t, std::uint64_t>, kAhead> ahead{};
    std::size_t queued = 0;
    std::size_t next = 0;
    const auto feed = [&] {
        while (next < everything.size() && !counted(next)) ++next;
        if (next == everything.size()) return false;
        const std::uint64_t hash = joinedHash(pathAt(next));
        met.prefetch(hash);
        ahead[queued++ % kAhead] = {next++, hash};
        return true;
    };
    for (std::size_t i = 0; i < kAhead && feed(); ++i) {
    }
    for (std::size_t taken = 0; taken < queued; ++taken) {
        const auto [at, hash] = ahead[taken % kAhead];
        if (met.insert(pathAt(at), hash)) visit(at, everything.category(at));
        feed();
    }
}

std::vector<std::string_view> viewsOf(const std::unordered_set<std::string>& paths) {
    return {paths.begin(), paths.end()};
}

std::vector<DecisionPile> pilesOf(const CandidateList& everything, const std::vector<std::string_view>& offered) {
    constexpr auto categories = allCases<DiskCategoryID>();
    std::array<std::int64_t, categories.size()> bytes{};
    std::array<int, categories.size()> counts{};
    // Data with several names counts once, in the pile met first, as the ledger counts it.
    BytesOnce once;
    forEachUndecided(everything, offered, std::nullopt, [&](std::size_t at, DiskCategoryID category) {
        auto index = static_cast<std::size_t>(category);
        bytes[index] += std::max<std::int64_t>(once.add(everything.bytes(at), everything.sharedObjects(at)), 0);
        counts[index] += 1;
    });
    std::vector<DecisionPile> piles;
    for (auto category : categories) {
        auto index = static_cast<std::size_t>(category);
        if (bytes[index] >= 1) piles.push_back(DecisionPile{category, bytes[index], counts[index]});
    }
    std::sort(piles.begin(), piles.end(), [](const DecisionPile& a, const DecisionPile& b) {
        if (a.bytes != b.bytes) return a.bytes > b.bytes;
        return rawValue(a.id) < rawValue(b.id);
    });
    return piles;
}

}  // namespace

std::vector<DecisionPile> decisionPiles(const CandidateList& everything,
                                        const std::unordered_set<std::string>& offered) {
    return pilesOf(everything, viewsOf(offered));
}

std::vector<std::string> pileFiles(DiskCategoryID category, const CandidateList& everything,
                                   const std::unordered_set<std::string>& offered) {
    std::vector<std::pair<std::int64_t, std::string>> collected;
    forEachUndecided(everything, viewsOf(offered), category, [&](std::size_t at, DiskCategoryID) {
        collected.emplace_back(everything.bytes(at), everything.path(at));
    });
    std::sort(collected.begin(), collected.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first > b.first;
        return a.second < b.second;
    });
    std::vector<std::string> paths;
    paths.reserve(collected.size());
    for (auto& file : collected) paths.push_back(std::move(file.second));
    return paths;
}

DiskHomeReadout DiskHomeReadout::make(const DiskLedger& ledger, const std::vector<EvidencedFile>& safe,
                                      const std::vector<ReviewFile>& needsYou,
                                      const CandidateList& everything,
                                      const std::unordered_set<std::string>& keptPaths,
                                      const std::set<DiskCategoryID>& locked) {
    DiskHomeReadout readout;
    BytesOnce concerns;
    for (const auto& file : needsYou) {
        if (!keptPaths.contains(file.candidate.path)) readout.offerableConcernBytes += concerns.add(file.candidate);
    }
    std::vector<std::string_view> offered;
    offered.reserve(safe.size() + needsYou.size());
    for (const auto& file : safe) offered.push_back(file.candidate.path);
    for (const auto& file : needsYou) offered.push_back(file.candidate.path);
    readout.piles = pilesOf(everything, offered);
    readout.verdict = DiskHomeVerdict::make(ledger, safe, needsYou, locked);
    BytesOnce offerable;
    for (const auto& file : safe) {
        if (!keptPaths.contains(file.candidate.path)) readout.offerableBytes += offerable.add(file.candidate);
    }
    for (const auto& pile : readout.piles) {
        readout.onlyYouBytes += pile.bytes;
        readout.onlyYouFileCount += pile.fileCount;
    }
    return readout;
}

}  // namespace vantry
