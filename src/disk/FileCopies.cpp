#include "disk/FileCopies.h"

#include "files/DocumentName.h"
#include "ui/ValueFormatting.h"

#include <unordered_map>

namespace vantry {

FileCopies FileCopies::of(const std::vector<FileCandidate>& files, const DocumentDigests& digests) {
    FileCopies copies;
    std::unordered_map<std::string, std::size_t> byDigest;
    std::vector<std::vector<FileCandidate>> sets;
    for (const FileCandidate& file : files) {
        auto digest = digests.find(file.path);
        if (digest == digests.end()) continue;
        auto [at, added] = byDigest.try_emplace(digest->second, sets.size());
        if (added) sets.emplace_back();
        sets[at->second].push_back(file);
    }
    for (auto& set : sets) {
        if (set.size() < 2) continue;
        for (const FileCandidate& member : set) copies.setOf_.insert_or_assign(member.path, copies.sets_.size());
        copies.sets_.push_back(std::move(set));
    }
    return copies;
}

std::vector<FileCandidate> FileCopies::copiesOf(const std::string& path) const {
    std::vector<FileCandidate> others;
    auto found = setOf_.find(path);
    if (found == setOf_.end()) return others;
    for (const FileCandidate& member : sets_[found->second])
        if (member.path != path) others.push_back(member);
    return others;
}

std::optional<FileTwin> FileCopies::twinOf(const std::string& path) const {
    const std::vector<FileCandidate> others = copiesOf(path);
    if (others.empty()) return std::nullopt;
    if (others.size() > 1) return FileTwin{formatNumber(static_cast<double>(others.size()), 0) + " others", others.size()};
    const auto number = DocumentName::versionNumber(others.front().name);
    return FileTwin{number ? "v" + std::to_string(*number) : others.front().name, 1};
}

std::map<std::string, FileTwin> FileCopies::twins() const {
    std::map<std::string, FileTwin> twins;
    for (const auto& [path, set] : setOf_) {
        if (auto twin = twinOf(path)) twins.emplace(path, std::move(*twin));
    }
    return twins;
}

std::set<std::string> FileCopies::keptElsewhere(const std::set<std::string>& chosen) const {
    std::set<std::string> kept;
    for (const auto& set : sets_) {
        std::vector<const std::string*> picked;
        for (const FileCandidate& member : set)
            if (chosen.contains(member.path)) picked.push_back(&member.path);
        if (picked.empty()) continue;
        // Chosen whole, the first stays the one whose bytes would be lost.
        const std::size_t skip = picked.size() == set.size() ? 1 : 0;
        for (std::size_t index = skip; index < picked.size(); ++index) kept.insert(*picked[index]);
    }
    return kept;
}

}  // namespace vantry
