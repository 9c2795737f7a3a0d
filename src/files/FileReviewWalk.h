#pragma once

#include "base/HashCombine.h"

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vantry {

// The one-file-at-a-time review: the files under review, the current one, and
// every verdict given so far. Its owner moves `index` directly (clamped into
// range) and keeps the removal selection in step around `decide` and `undo`.
struct FileReviewWalk {
    enum class Verdict { kept, added };

    struct Decision {
        std::string path;
        Verdict verdict = Verdict::kept;
        bool wasSelected = false;  // in the removal selection just before the verdict

        friend bool operator==(const Decision&, const Decision&) = default;
    };

    std::vector<std::string> paths;  // in the order the opener gave them
    std::ptrdiff_t index = 0;        // the current file; 0 when `paths` is empty
    std::vector<Decision> history;   // oldest first; a path may occur several times

    FileReviewWalk() = default;
    // Starts at the first occurrence of `start`, else at the first file.
    explicit FileReviewWalk(std::vector<std::string> paths, const std::optional<std::string>& start = std::nullopt);

    bool indexInRange() const { return index >= 0 && index < static_cast<std::ptrdiff_t>(paths.size()); }

    // Records a verdict on the current file and moves to the next one, never
    // past the last. Nothing when there is no current file.
    std::optional<Decision> decide(Verdict verdict, bool wasSelected);

    // Takes back the newest verdict and returns its path and `wasSelected`,
    // making that file current again when it is still under review.
    std::optional<std::pair<std::string, bool>> undo();

    // Keeps only the paths (and verdicts) in `kept`, staying on the current
    // file when it is kept.
    void retainPaths(const std::unordered_set<std::string>& kept);

    // The files to preload around the current one, nearest first, the one
    // after before the one before.
    std::vector<std::string> neighbours(int radius) const;

    // The files whose newest verdict is `added`, newest first.
    std::vector<std::string> addedPaths() const;

    friend bool operator==(const FileReviewWalk&, const FileReviewWalk&) = default;
};

}  // namespace vantry

template <>
struct std::hash<vantry::FileReviewWalk::Decision> {
    std::size_t operator()(const vantry::FileReviewWalk::Decision& decision) const {
        std::size_t seed = 0;
        vantry::hashInto(seed, decision.path);
        vantry::hashInto(seed, static_cast<int>(decision.verdict));
        vantry::hashInto(seed, decision.wasSelected);
        return seed;
    }
};

template <>
struct std::hash<vantry::FileReviewWalk> {
    std::size_t operator()(const vantry::FileReviewWalk& walk) const {
        std::size_t seed = 0;
        for (const auto& path : walk.paths) vantry::hashInto(seed, path);
        vantry::hashInto(seed, walk.index);
        for (const auto& decision : walk.history) {
            vantry::hashInto(seed, std::hash<vantry::FileReviewWalk::Decision>{}(decision));
        }
        return seed;
    }
};
