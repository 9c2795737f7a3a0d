#pragma once

#include "base/Dates.h"
#include "disk/CategoryFile.h"
#include "model/DiskCategoryID.h"
#include "model/EvidenceKind.h"
#include "model/FileKind.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantry {

// What removing a set of picked files would cost, from three numbers: how
// many are picked, how many of them the app can vouch for, and the bytes the
// vouched ones free.
class SelectionVerdict {
public:
    enum class Kind { allVouched, partlyVouched, noneVouched, nothingChosen };

    static SelectionVerdict allVouched(std::int64_t frees) { return {Kind::allVouched, frees, 0, 0}; }
    static SelectionVerdict partlyVouched(std::int64_t frees, int unvouched) {
        return {Kind::partlyVouched, frees, unvouched, 0};
    }
    static SelectionVerdict noneVouched(int count) { return {Kind::noneVouched, 0, 0, count}; }
    static SelectionVerdict nothingChosen() { return {Kind::nothingChosen, 0, 0, 0}; }

    // Fewer than one picked: nothing chosen; else with u = n − v (never below
    // 0, so a vouched count above the picked one reads as all vouched): none
    // left gives all vouched, some vouched gives partly vouched, none vouched
    // gives none vouched.
    static SelectionVerdict choose(int picked, int vouched, std::int64_t freedBytes);

    Kind kind() const { return kind_; }
    std::int64_t frees() const { return frees_; }  // all and partly vouched
    int unvouched() const { return unvouched_; }   // partly vouched
    int count() const { return count_; }           // none vouched

    friend bool operator==(const SelectionVerdict&, const SelectionVerdict&) = default;

private:
    SelectionVerdict(Kind kind, std::int64_t frees, int unvouched, int count)
        : kind_(kind), frees_(frees), unvouched_(unvouched), count_(count) {}

    Kind kind_;
    std::int64_t frees_;
    int unvouched_;
    int count_;
};

// The picked files of a disk page summed up in one value: how many and how
// big, how much of it the app can vouch for, how many only the user can
// decide on, where they live, what kinds they are, when they were last
// opened, how many are still being measured, and the one file itself when
// exactly one is picked. Recomputed by the page on every change of its files,
// selection or measuring set, on the main thread.
struct SelectionFacts {
    int count = 0;
    std::int64_t bytes = 0;
    std::int64_t freeableBytes = 0;  // of the files that carry evidence
    int needsYou = 0;                // files that carry a concern
    std::vector<DiskCategoryID> places;
    std::vector<FileKind> kinds;
    std::optional<Date> oldest;
    std::optional<Date> newest;
    int undated = 0;  // last opened never or unmeasured
    std::vector<EvidenceKind> elsewhere;
    int vouched = 0;
    int stillMeasuring = 0;
    std::optional<CategoryFile> single;

    // One pass over `files`: a file counts when its path is in either set
    // (once, even when in both). Places, kinds and evidence kinds are listed
    // largest byte total first, ties by raw name (kind: by id). A folder is
    // always the kind "Folder"; a file without an entry in `kindsByPath` "Other".
    static SelectionFacts make(const std::vector<CategoryFile>& files, const std::set<std::string>& selectedPaths,
                               const std::set<std::string>& approvedConcerns,
                               const std::unordered_map<std::string, FileKind>& kindsByPath,
                               const std::set<std::string>& measuringPaths);

    // The shared value with nothing picked.
    static const SelectionFacts& empty();

    // The verdict of the inspector: from `count`, `vouched` and `freeableBytes`.
    SelectionVerdict verdict() const { return SelectionVerdict::choose(count, vouched, freeableBytes); }

    // The sentence that tells the user what removing the files would cost.
    static std::string verdictSentence(const SelectionVerdict& verdict);

    static const FileKind& folderKind();
    static const FileKind& otherKind();

    friend bool operator==(const SelectionFacts&, const SelectionFacts&) = default;
};

}  // namespace vantry

template <>
struct std::hash<vantry::SelectionFacts> {
    std::size_t operator()(const vantry::SelectionFacts& facts) const;
};
