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
    std::array<std::size_t, kCategoryCount> most{};
    for (std::size_t at = 0; at < everything.size(); ++at) ++most[index(everything.category(at))];

    for (const auto& file : safe) {
        const auto at = index(file.candidate.category);
        ++most[at];
        if (wanted[at]) evidence[at].try_emplace(file.candidate.path, file.evidence);
    }
    for (const auto& file : needsYou) {
        const auto at = index(file.candidate.category);
        ++most[at];
        if (wanted[at]) concerned[at].insert(file.candidate.path);
    }
    // Each list is reserved for all it can hold, so the paths seen can view
    // the listed files' own paths.
    std::array<std::vector<CategoryFile>, kCategoryCount> lists;
    std::array<std::unordered_set<std::string_view>, kCategoryCount> seen;
    for (std::size_t at = 0; at < kCategoryCount; ++at) {
        if (!wanted[at]) continue;
        lists[at].reserve(most[at]);
        seen[at].reserve(most[at]);
    }
    // Lists the file unless its category is unwanted, its path excluded or
    // already listed.
    auto add = [&](FileCandidate&& candidate, std::optional<EvidenceKind> why, std::optional<NeedsYouReason> concern) {
        const auto at = index(candidate.category);
        if (!wanted[at] || seen[at].contains(candidate.path) || excludedPaths.contains(candidate.path)) return;
        lists[at].push_back(CategoryFile{std::move(candidate), why, concern});
        seen[at].insert(lists[at].back().candidate.path);
    };

    for (std::size_t position = 0; position < everything.size(); ++position) {
        const auto at = index(everything.category(position));
        if (!wanted[at]) continue;
        FileCandidate candidate = everything[position];
        std::optional<EvidenceKind> why;
        if (auto found = evidence[at].find(candidate.path); found != evidence[at].end()) why = found->second;
        std::optional<NeedsYouReason> concern;
        if (concerned[at].contains(candidate.path)) concern = NeedsYouReason::onlyCopyOnThisMac;
        add(std::move(candidate), why, concern);
    }
    for (const auto& file : safe) {
        if (wanted[index(file.candidate.category)]) add(FileCandidate(file.candidate), file.evidence, std::nullopt);
    }
    for (const auto& file : needsYou) {
        if (wanted[index(file.candidate.category)]) add(FileCandidate(file.candidate), std::nullopt, NeedsYouReason::onlyCopyOnThisMac);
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
