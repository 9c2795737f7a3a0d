#include "files/FileReviewWalk.h"

#include <algorithm>

namespace vantry {

namespace {

std::optional<std::ptrdiff_t> firstPosition(const std::vector<std::string>& paths, const std::string& path) {
    auto found = std::find(paths.begin(), paths.end(), path);
    if (found == paths.end()) return std::nullopt;
    return found - paths.begin();
}

}  // namespace

FileReviewWalk::FileReviewWalk(std::vector<std::string> reviewed, const std::optional<std::string>& start)
    : paths(std::move(reviewed)) {
    index = start ? firstPosition(paths, *start).value_or(0) : 0;
    const auto count = static_cast<std::ptrdiff_t>(paths.size());
    index = count == 0 ? 0 : std::min(index, count - 1);
}

std::optional<FileReviewWalk::Decision> FileReviewWalk::decide(Verdict verdict, bool wasSelected) {
    if (!indexInRange()) return std::nullopt;
    Decision decision{paths[static_cast<std::size_t>(index)], verdict, wasSelected};
    history.push_back(decision);
    index = std::min(static_cast<std::ptrdiff_t>(paths.size()) - 1, index + 1);
    return decision;
}

std::optional<std::pair<std::string, bool>> FileReviewWalk::undo() {
    if (history.empty()) return std::nullopt;
    Decision last = std::move(history.back());
    history.pop_back();
    if (auto position = firstPosition(paths, last.path)) index = *position;
    return std::make_pair(std::move(last.path), last.wasSelected);
}

void FileReviewWalk::retainPaths(const std::unordered_set<std::string>& kept) {
    std::optional<std::string> current;
    if (indexInRange()) current = paths[static_cast<std::size_t>(index)];
    std::erase_if(paths, [&](const std::string& path) { return !kept.contains(path); });
    std::erase_if(history, [&](const Decision& decision) { return !kept.contains(decision.path); });
    if (current) {
        if (auto position = firstPosition(paths, *current)) {
            index = *position;
            return;
        }
    }
    const auto count = static_cast<std::ptrdiff_t>(paths.size());
    index = count == 0 ? 0 : std::min(count - 1, index);
}

std::vector<std::string> FileReviewWalk::neighbours(int radius) const {
    std::vector<std::string> out;
    if (paths.empty() || radius < 1) return out;
    const auto count = static_cast<std::ptrdiff_t>(paths.size());
    for (std::ptrdiff_t distance = 1; distance <= radius; ++distance) {
        if (index + distance < count) out.push_back(paths[static_cast<std::size_t>(index + distance)]);
        if (index - distance >= 0 && index - distance < count) {
            out.push_back(paths[static_cast<std::size_t>(index - distance)]);
        }
    }
    return out;
}

std::vector<std::string> FileReviewWalk::addedPaths() const {
    std::vector<std::string> out;
    std::unordered_set<std::string> seen;
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        if (!seen.insert(it->path).second) continue;
        if (it->verdict == Verdict::added) out.push_back(it->path);
    }
    return out;
}

}  // namespace vantry
