#include "disk/DiskReviewPlan.h"

#include <unordered_set>

namespace vantry {

DiskReviewPlan::Built DiskReviewPlan::build(const std::set<std::string>& selected,
                                            const std::vector<EvidencedFile>& safe,
                                            const std::vector<ReviewFile>& needsYou,
                                            const std::vector<const FileCandidate*>& candidates,
                                            std::optional<DiskCategoryID> category) {
    Built built;
    if (selected.empty()) return built;
    const auto inCategory = [&](const FileCandidate& file) { return !category || file.category == *category; };
    std::unordered_set<std::string> matched;
    std::unordered_set<std::string> withVerdict;
    // The safe files and those that need the user go the same way, each to its pile.
    const auto sort = [&](const auto& files, auto& pile) {
        for (const auto& file : files) {
            if (!selected.contains(file.candidate.path)) continue;
            matched.insert(file.candidate.path);
            if (!inCategory(file.candidate)) continue;
            pile.push_back(file);
            withVerdict.insert(file.candidate.path);
        }
    };
    sort(safe, built.plan.canBeDeleted);
    sort(needsYou, built.plan.needsYou);
    std::unordered_set<std::string> chosen;
    for (const FileCandidate* candidate : candidates) {
        if (!candidate || !selected.contains(candidate->path)) continue;
        matched.insert(candidate->path);
        if (!inCategory(*candidate) || withVerdict.contains(candidate->path)) continue;
        if (!chosen.insert(candidate->path).second) continue;
        built.plan.chosenByYou.push_back(*candidate);
    }
    // The set is ordered, so the leftovers come out sorted.
    for (const auto& path : selected) {
        if (!matched.contains(path)) built.unmatched.push_back(path);
    }
    return built;
}

DiskReviewPlan::Built DiskReviewPlan::build(const std::set<std::string>& selected,
                                            const std::vector<EvidencedFile>& safe,
                                            const std::vector<ReviewFile>& needsYou,
                                            const std::vector<FileCandidate>& candidates,
                                            std::optional<DiskCategoryID> category) {
    std::vector<const FileCandidate*> pointers;
    pointers.reserve(candidates.size());
    for (const auto& candidate : candidates) pointers.push_back(&candidate);
    return build(selected, safe, needsYou, pointers, category);
}

std::vector<FileCandidate> DiskReviewPlan::goingFiles(const DiskReviewPlan& plan, const std::set<std::string>& approved) {
    std::vector<FileCandidate> going;
    for (const auto& file : plan.canBeDeleted) going.push_back(file.candidate);
    for (const auto& file : plan.chosenByYou) going.push_back(file);
    for (const auto& file : plan.needsYou) {
        if (approved.contains(file.candidate.path)) going.push_back(file.candidate);
    }
    return going;
}

}  // namespace vantry
