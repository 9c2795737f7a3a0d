#pragma once

#include "files/FileCandidate.h"
#include "model/DiskCategoryID.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// The open review: the selected files sorted by what is known about them.
struct DiskReviewPlan {
    std::vector<EvidencedFile> canBeDeleted;  // with evidence that they can go
    std::vector<ReviewFile> needsYou;         // each goes only when the user approves it
    std::vector<FileCandidate> chosenByYou;   // no verdict either way: they go because the user chose them

    bool empty() const { return canBeDeleted.empty() && needsYou.empty() && chosenByYou.empty(); }

    struct Built;

    // The plan of the selected files in the category (every category when
    // none is given), and the selected paths that matched no file at all,
    // sorted. A selected file of another category counts as matched; a file
    // with a verdict is never listed again among the chosen ones, and a path
    // the candidates hold twice is taken once.
    static Built build(const std::set<std::string>& selected, const std::vector<EvidencedFile>& safe,
                       const std::vector<ReviewFile>& needsYou, const std::vector<const FileCandidate*>& candidates,
                       std::optional<DiskCategoryID> category);
    static Built build(const std::set<std::string>& selected, const std::vector<EvidencedFile>& safe,
                       const std::vector<ReviewFile>& needsYou, const std::vector<FileCandidate>& candidates,
                       std::optional<DiskCategoryID> category);

    // What a committed review deletes: the files that can go, the chosen
    // ones, then the needs-you files the user approved, each list in order.
    // A Trash entry (Trash::entryOf) goes whole only when everything its item
    // holds is among them: then it goes as its files/ item, named and counted
    // once where its first file stood (its listed files' bytes summed), and
    // the removal funnel takes its .trashinfo along. Otherwise only the
    // chosen files inside it go and the entry keeps its .trashinfo, chosen or
    // not. An info file whose item is gone is an entry of its own.
    static std::vector<FileCandidate> goingFiles(const DiskReviewPlan& plan, const std::set<std::string>& approved);
};

struct DiskReviewPlan::Built {
    DiskReviewPlan plan;
    std::vector<std::string> unmatched;
};

}  // namespace vantry
