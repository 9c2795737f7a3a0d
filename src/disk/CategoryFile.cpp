#include "disk/CategoryFile.h"

#include "base/HashCombine.h"

#include <array>
#include <bit>
#include <optional>
#include <string_view>

namespace vantry {

namespace {

constexpr std::size_t kCategoryCount = allCases<DiskCategoryID>().size();

// A path as two pieces read one after the other: a scan list's folder and
// name, or a whole path and nothing.
using PathPieces = std::pair<std::string_view, std::string_view>;

std::uint64_t hashOf(const PathPieces& path) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (std::string_view piece : {path.first, path.second}) {
        for (unsigned char byte : piece) hash = (hash ^ byte) * 0x100000001b3ULL;
    }
    return hash;
}

bool samePath(const PathPieces& a, const PathPieces& b) {
    if (a.first.size() + a.second.size() != b.first.size() + b.second.size()) return false;
    auto at = [](const PathPieces& path, std::size_t index) {
        return index < path.first.size() ? path.first[index] : path.second[index - path.first.size()];
    };
    for (std::size_t index = 0; index < a.first.size() + a.second.size(); ++index) {
        if (at(a, index) != at(b, index)) return false;
    }
    return true;
}

// Where a listed file comes from and what is attached to it.
struct Listing {
    enum class List : std::uint8_t { everything, safe, needsYou };
    List list = List::everything;
    std::optional<EvidenceKind> evidence;
    bool concerned = false;
    std::size_t index = 0;
};

// The merge of every wanted category in one walk of each list; categories
// never meet, so each list comes out as if built on its own. Files are only
// chosen here, by position in their list; `build` makes the chosen ones, in
// the order the caller keeps them.
std::array<std::vector<Listing>, kCategoryCount> merged(const std::array<bool, kCategoryCount>& wanted,
                                                        const CandidateList& everything,
                                                        const std::vector<EvidencedFile>& safe,
                                                        const std::vector<ReviewFile>& needsYou,
                                                        const std::set<std::string>& excludedPaths) {
    auto index = [](DiskCategoryID category) { return static_cast<std::size_t>(category); };
    std::array<std::size_t, kCategoryCount> most{};
    for (std::size_t at = 0; at < everything.size(); ++at) ++most[index(everything.category(at))];
    for (const auto& file : safe) ++most[index(file.candidate.category)];
    for (const auto& file : needsYou) ++most[index(file.candidate.category)];

    // What is known of each path of a category, in one open table, so a
    // file's path is hashed once. A slot is small, naming the list entry
    // that holds its path, which is read only when the hashes agree.
    using List = Listing::List;
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t entry = 0;
        std::uint8_t category = kCategoryCount;  // none: a free slot
        List list = List::everything;
        bool concerned = false;
        bool listed = false;
        std::optional<EvidenceKind> evidence;
    };
    auto whole = [](const std::string& path) { return PathPieces(path, {}); };
    auto pathOf = [&](const Slot& slot) -> PathPieces {
        switch (slot.list) {
            case List::everything: return everything.pathParts(slot.entry);
            case List::safe: return whole(safe[slot.entry].candidate.path);
            case List::needsYou: return whole(needsYou[slot.entry].candidate.path);
        }
        return {};
    };
    const std::size_t mask = std::bit_ceil(2 * (everything.size() + safe.size() + needsYou.size()) + 1) - 1;
    std::vector<Slot> table(mask + 1);
    auto slotOf = [&](std::size_t at, const PathPieces& path, List list, std::size_t entry) -> Slot& {
        const std::uint64_t hashed = hashOf(path);
        const auto hash = static_cast<std::uint32_t>(hashed >> 32);
        std::size_t probe = (hashed ^ (at * 0x9e3779b97f4a7c15ULL)) & mask;
        while (table[probe].category != kCategoryCount &&
               (table[probe].category != at || table[probe].hash != hash || !samePath(pathOf(table[probe]), path)))
            probe = (probe + 1) & mask;
        Slot& slot = table[probe];
        if (slot.category == kCategoryCount) {
            slot.category = static_cast<std::uint8_t>(at);
            slot.hash = hash;
            slot.list = list;
            slot.entry = static_cast<std::uint32_t>(entry);
        }
        return slot;
    };

    for (std::size_t position = 0; position < safe.size(); ++position) {
        const auto& file = safe[position];
        const auto at = index(file.candidate.category);
        if (!wanted[at]) continue;
        Slot& slot = slotOf(at, whole(file.candidate.path), List::safe, position);
        if (!slot.evidence) slot.evidence = file.evidence;
    }
    for (std::size_t position = 0; position < needsYou.size(); ++position) {
        const auto& file = needsYou[position];
        const auto at = index(file.candidate.category);
        if (wanted[at]) slotOf(at, whole(file.candidate.path), List::needsYou, position).concerned = true;
    }
    std::array<std::vector<Listing>, kCategoryCount> lists;
    for (std::size_t at = 0; at < kCategoryCount; ++at) {
        if (wanted[at]) lists[at].reserve(most[at]);
    }
    auto excluded = [&](const PathPieces& path) {
        if (excludedPaths.empty()) return false;
        std::string text(path.first);
        text += path.second;
        return excludedPaths.contains(text);
    };
    // Lists the file unless its category is unwanted, its path excluded or
    // already listed.
    auto add = [&](std::size_t at, const PathPieces& path, Listing listing, bool fromSlot) {
        if (!wanted[at] || excluded(path)) return;
        Slot& slot = slotOf(at, path, listing.list, listing.index);
        if (slot.listed) return;
        if (fromSlot) {
            listing.evidence = slot.evidence;
            listing.concerned = slot.concerned;
        }
        lists[at].push_back(listing);
        slot.listed = true;
    };

    for (std::size_t position = 0; position < everything.size(); ++position) {
        add(index(everything.category(position)), everything.pathParts(position),
            Listing{Listing::List::everything, std::nullopt, false, position}, true);
    }
    for (std::size_t position = 0; position < safe.size(); ++position) {
        const auto& file = safe[position];
        add(index(file.candidate.category), whole(file.candidate.path),
            Listing{Listing::List::safe, file.evidence, false, position}, false);
    }
    for (std::size_t position = 0; position < needsYou.size(); ++position) {
        const auto& file = needsYou[position];
        add(index(file.candidate.category), whole(file.candidate.path),
            Listing{Listing::List::needsYou, std::nullopt, true, position}, false);
    }
    return lists;
}

// The chosen files made, appended to `files` in listing order.
void build(const std::vector<Listing>& listings, const CandidateList& everything,
           const std::vector<EvidencedFile>& safe, const std::vector<ReviewFile>& needsYou,
           std::vector<CategoryFile>& files) {
    for (const auto& listing : listings) {
        CategoryFile& file = files.emplace_back();
        switch (listing.list) {
            case Listing::List::everything: file.candidate = everything[listing.index]; break;
            case Listing::List::safe: file.candidate = safe[listing.index].candidate; break;
            case Listing::List::needsYou: file.candidate = needsYou[listing.index].candidate; break;
        }
        file.evidence = listing.evidence;
        if (listing.concerned) file.concern = NeedsYouReason::onlyCopyOnThisMac;
    }
}

std::array<bool, kCategoryCount> wantedBut(const std::set<DiskCategoryID>& excludedCategories) {
    std::array<bool, kCategoryCount> wanted{};
    for (auto category : allCases<DiskCategoryID>()) {
        wanted[static_cast<std::size_t>(category)] = !excludedCategories.contains(category);
    }
    return wanted;
}

}  // namespace

std::vector<CategoryFile> CategoryFile::files(DiskCategoryID category, const CandidateList& everything,
                                              const std::vector<EvidencedFile>& safe,
                                              const std::vector<ReviewFile>& needsYou,
                                              const std::set<std::string>& excludedPaths) {
    std::array<bool, kCategoryCount> wanted{};
    const auto at = static_cast<std::size_t>(category);
    wanted[at] = true;
    const auto lists = merged(wanted, everything, safe, needsYou, excludedPaths);
    std::vector<CategoryFile> files;
    files.reserve(lists[at].size());
    build(lists[at], everything, safe, needsYou, files);
    return files;
}

std::map<DiskCategoryID, std::vector<CategoryFile>> CategoryFile::pool(
    const CandidateList& everything, const std::vector<EvidencedFile>& safe,
    const std::vector<ReviewFile>& needsYou, const std::set<std::string>& excludedPaths,
    const std::set<DiskCategoryID>& excludedCategories) {
    const auto wanted = wantedBut(excludedCategories);
    const auto lists = merged(wanted, everything, safe, needsYou, excludedPaths);
    std::map<DiskCategoryID, std::vector<CategoryFile>> result;
    for (auto category : allCases<DiskCategoryID>()) {
        const auto at = static_cast<std::size_t>(category);
        if (!wanted[at]) continue;
        std::vector<CategoryFile> files;
        files.reserve(lists[at].size());
        build(lists[at], everything, safe, needsYou, files);
        result.emplace(category, std::move(files));
    }
    return result;
}

std::vector<CategoryFile> CategoryFile::pooledInOrder(const CandidateList& everything,
                                                      const std::vector<EvidencedFile>& safe,
                                                      const std::vector<ReviewFile>& needsYou,
                                                      const std::set<std::string>& excludedPaths,
                                                      const std::set<DiskCategoryID>& excludedCategories) {
    const auto lists = merged(wantedBut(excludedCategories), everything, safe, needsYou, excludedPaths);
    std::size_t total = 0;
    for (const auto& listings : lists) total += listings.size();
    std::vector<CategoryFile> files;
    files.reserve(total);
    for (const auto& listings : lists) build(listings, everything, safe, needsYou, files);
    return files;
}

std::size_t CategoryFile::needsYouCount(const std::vector<CategoryFile>& files) {
    std::size_t count = 0;
    for (const auto& file : files) count += file.concern.has_value() ? 1 : 0;
    return count;
}

}  // namespace vantry

std::size_t std::hash<vantry::CategoryFile>::operator()(const vantry::CategoryFile& file) const {
    std::size_t seed = std::hash<vantry::FileCandidate>{}(file.candidate);
    vantry::hashInto(seed, file.evidence.has_value());
    if (file.evidence) vantry::hashInto(seed, std::string_view(vantry::rawValue(*file.evidence)));
    vantry::hashInto(seed, file.concern.has_value());
    if (file.concern) vantry::hashInto(seed, std::string_view(vantry::rawValue(*file.concern)));
    return seed;
}
