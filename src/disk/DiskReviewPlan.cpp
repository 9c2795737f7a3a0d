#include "disk/DiskReviewPlan.h"

#include "platform/Trash.h"

#include <sys/stat.h>

#include <map>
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

namespace {

// The entry's item as one candidate, read as it stands now.
FileCandidate entryCandidate(const Trash::Entry& entry, const FileCandidate& first) {
    FileCandidate candidate;
    candidate.path = entry.item;
    candidate.name = entry.item.substr(entry.item.rfind('/') + 1);
    candidate.category = first.category;
    candidate.lastOpened = first.lastOpened;
    struct stat facts {};
    if (::lstat(entry.item.c_str(), &facts) == 0) {
        candidate.isDirectory = S_ISDIR(facts.st_mode);
        candidate.seenAsDirectory = candidate.isDirectory;
        candidate.seenDevice = facts.st_dev;
        candidate.seenInode = facts.st_ino;
        candidate.seenModified = static_cast<std::int64_t>(facts.st_mtim.tv_sec) * 1'000'000'000 + facts.st_mtim.tv_nsec;
    }
    return candidate;
}

}  // namespace

std::vector<FileCandidate> DiskReviewPlan::goingFiles(const DiskReviewPlan& plan, const std::set<std::string>& approved) {
    std::vector<FileCandidate> listed;
    for (const auto& file : plan.canBeDeleted) listed.push_back(file.candidate);
    for (const auto& file : plan.chosenByYou) listed.push_back(file);
    for (const auto& file : plan.needsYou) {
        if (approved.contains(file.candidate.path)) listed.push_back(file.candidate);
    }

    // Trash entries that keep a file the review lists but does not let go
    // stay as their files.
    std::map<std::string, Trash::Entry> entries;  // by path
    std::set<std::string> partial;
    auto entryOf = [&](const std::string& path) -> const Trash::Entry* {
        auto found = entries.find(path);
        if (found == entries.end()) {
            auto entry = Trash::entryOf(path);
            if (!entry) return nullptr;
            found = entries.emplace(path, std::move(*entry)).first;
        }
        return &found->second;
    };
    for (const auto& file : plan.needsYou) {
        if (approved.contains(file.candidate.path)) continue;
        if (const auto* entry = entryOf(file.candidate.path)) partial.insert(entry->item);
    }

    std::vector<FileCandidate> going;
    std::map<std::string, std::size_t> placed;  // entry item -> its position in `going`
    for (auto& file : listed) {
        const auto* entry = entryOf(file.path);
        if (!entry || partial.contains(entry->item)) {
            going.push_back(std::move(file));
            continue;
        }
        auto [at, added] = placed.try_emplace(entry->item, going.size());
        if (added) going.push_back(entryCandidate(*entry, file));
        going[at->second].bytes += file.bytes;
    }
    return going;
}

}  // namespace vantry
