#include "disk/CategoryFile.h"

#include "base/HashCombine.h"

#include <array>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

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
    std::array<std::unordered_map<std::string_view, EvidenceKind>, kCategoryCount> evidence;
    std::array<std::unordered_set<std::string_view>, kCategoryCount> concerned;
    // Owned paths: the scan's list hands out its files as values.
    std::array<std::unordered_set<std::string>, kCategoryCount> seen;
    std::array<std::vector<CategoryFile>, kCategoryCount> lists;

    for (const auto& file : safe) {
        const auto at = index(file.candidate.category);
        if (wanted[at]) evidence[at].try_emplace(file.candidate.path, file.evidence);
    }
    for (const auto& file : needsYou) {
        const auto at = index(file.candidate.category);
        if (wanted[at]) concerned[at].insert(file.candidate.path);
    }
    // Whether a candidate of a wanted category is new to its list.
    auto admit = [&](const FileCandidate& candidate) {
        const auto at = index(candidate.category);
        if (!wanted[at] || excludedPaths.contains(candidate.path)) return false;
        return seen[at].insert(candidate.path).second;
    };

    for (const auto& candidate : everything) {
        if (!admit(candidate)) continue;
        const auto at = index(candidate.category);
        std::optional<EvidenceKind> why;
        if (auto found = evidence[at].find(candidate.path); found != evidence[at].end()) why = found->second;
        std::optional<NeedsYouReason> concern;
        if (concerned[at].contains(candidate.path)) concern = NeedsYouReason::onlyCopyOnThisMac;
        lists[at].push_back(CategoryFile{candidate, why, concern});
    }
    for (const auto& file : safe) {
        if (admit(file.candidate)) lists[index(file.candidate.category)].push_back({file.candidate, file.evidence, {}});
    }
    for (const auto& file : needsYou) {
        if (admit(file.candidate)) {
            lists[index(file.candidate.category)].push_back({file.candidate, {}, NeedsYouReason::onlyCopyOnThisMac});
        }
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
