#include "disk/CategoryFile.h"

#include "base/HashCombine.h"

#include <array>
#include <bit>
#include <optional>
#include <string_view>

namespace vantry {

namespace {

constexpr std::size_t kCategoryCount = allCases<DiskCategoryID>().size();

// The merge of every wanted category in one walk of each list; categories
// never meet, so each list comes out as if built on its own.
std::array<std::vector<CategoryFile>, kCategoryCount> merged(const std::array<bool, kCategoryCount>& wanted,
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
    // file's path is hashed once. Each list is reserved for all it can hold,
    // so a slot can view its listed file's own path.
    struct Slot {
        std::string_view path;
        std::size_t category = kCategoryCount;  // none: a free slot
        std::optional<EvidenceKind> evidence;
        bool concerned = false;
        bool listed = false;
    };
    const std::size_t mask = std::bit_ceil(2 * (everything.size() + safe.size() + needsYou.size()) + 1) - 1;
    std::vector<Slot> table(mask + 1);
    auto slotOf = [&](std::size_t at, std::string_view path) -> Slot& {
        std::size_t probe = (std::hash<std::string_view>{}(path) ^ (at * 0x9e3779b97f4a7c15ULL)) & mask;
        while (table[probe].category != kCategoryCount && (table[probe].category != at || table[probe].path != path))
            probe = (probe + 1) & mask;
        Slot& slot = table[probe];
        if (slot.category == kCategoryCount) {
            slot.category = at;
            slot.path = path;
        }
        return slot;
    };

    for (const auto& file : safe) {
        const auto at = index(file.candidate.category);
        if (!wanted[at]) continue;
        Slot& slot = slotOf(at, file.candidate.path);
        if (!slot.evidence) slot.evidence = file.evidence;
    }
    for (const auto& file : needsYou) {
        const auto at = index(file.candidate.category);
        if (wanted[at]) slotOf(at, file.candidate.path).concerned = true;
    }
    std::array<std::vector<CategoryFile>, kCategoryCount> lists;
    for (std::size_t at = 0; at < kCategoryCount; ++at) {
        if (wanted[at]) lists[at].reserve(most[at]);
    }
    // Lists the file unless its category is unwanted, its path excluded or
    // already listed; `concern` and `why` say what to attach from its slot.
    auto add = [&](FileCandidate&& candidate, auto&& attach) {
        const auto at = index(candidate.category);
        if (!wanted[at] || excludedPaths.contains(candidate.path)) return;
        Slot& slot = slotOf(at, candidate.path);
        if (slot.listed) return;
        CategoryFile file{std::move(candidate), std::nullopt, std::nullopt};
        attach(file, slot);
        lists[at].push_back(std::move(file));
        slot.listed = true;
        slot.path = lists[at].back().candidate.path;
    };

    for (std::size_t position = 0; position < everything.size(); ++position) {
        if (!wanted[index(everything.category(position))]) continue;
        add(everything[position], [](CategoryFile& file, const Slot& slot) {
            file.evidence = slot.evidence;
            if (slot.concerned) file.concern = NeedsYouReason::onlyCopyOnThisMac;
        });
    }
    for (const auto& file : safe) {
        if (!wanted[index(file.candidate.category)]) continue;
        add(FileCandidate(file.candidate), [&](CategoryFile& listed, const Slot&) { listed.evidence = file.evidence; });
    }
    for (const auto& file : needsYou) {
        if (!wanted[index(file.candidate.category)]) continue;
        add(FileCandidate(file.candidate),
            [](CategoryFile& listed, const Slot&) { listed.concern = NeedsYouReason::onlyCopyOnThisMac; });
    }
    return lists;
}

}  // namespace

std::vector<CategoryFile> CategoryFile::files(DiskCategoryID category, const CandidateList& everything,
                                              const std::vector<EvidencedFile>& safe,
                                              const std::vector<ReviewFile>& needsYou,
                                              const std::set<std::string>& excludedPaths) {
    std::array<bool, kCategoryCount> wanted{};
    wanted[static_cast<std::size_t>(category)] = true;
    return std::move(merged(wanted, everything, safe, needsYou, excludedPaths)[static_cast<std::size_t>(category)]);
}

std::map<DiskCategoryID, std::vector<CategoryFile>> CategoryFile::pool(
    const CandidateList& everything, const std::vector<EvidencedFile>& safe,
    const std::vector<ReviewFile>& needsYou, const std::set<std::string>& excludedPaths,
    const std::set<DiskCategoryID>& excludedCategories) {
    std::array<bool, kCategoryCount> wanted{};
    for (auto category : allCases<DiskCategoryID>()) {
        wanted[static_cast<std::size_t>(category)] = !excludedCategories.contains(category);
    }
    auto lists = merged(wanted, everything, safe, needsYou, excludedPaths);
    std::map<DiskCategoryID, std::vector<CategoryFile>> result;
    for (auto category : allCases<DiskCategoryID>()) {
        const auto at = static_cast<std::size_t>(category);
        if (wanted[at]) result.emplace(category, std::move(lists[at]));
    }
    return result;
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
