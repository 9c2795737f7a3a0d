#pragma once

#include "files/CandidateList.h"
#include "files/FileCandidate.h"
#include "model/DiskCategoryID.h"
#include "model/EvidenceKind.h"
#include "model/NeedsYouReason.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// One row of the disk pages: a file a scan saw, with why it may go
// (evidence) and why only the user can decide (concern) attached. Its
// identity in lists and selections is the candidate's path.
struct CategoryFile {
    FileCandidate candidate;
    std::optional<EvidenceKind> evidence;
    std::optional<NeedsYouReason> concern;

    const std::string& id() const { return candidate.path; }

    // The scan's three lists merged into the files of one category: every
    // file seen first, in scan order, then evidenced files the first list
    // lacked, then files needing the user that neither had. A path counts
    // once (its first occurrence wins); excluded paths are left out.
    static std::vector<CategoryFile> files(DiskCategoryID category, const CandidateList& everything,
                                           const std::vector<EvidencedFile>& safe,
                                           const std::vector<ReviewFile>& needsYou,
                                           const std::set<std::string>& excludedPaths);

    // The same merge for every category that is not excluded (an empty list
    // for one without files), each built on its own.
    static std::map<DiskCategoryID, std::vector<CategoryFile>> pool(
        const CandidateList& everything, const std::vector<EvidencedFile>& safe,
        const std::vector<ReviewFile>& needsYou, const std::set<std::string>& excludedPaths,
        const std::set<DiskCategoryID>& excludedCategories);

    // The same merge as one list: the categories not excluded one after
    // another in declaration order, each as `files` makes it.
    static std::vector<CategoryFile> pooledInOrder(const CandidateList& everything,
                                                   const std::vector<EvidencedFile>& safe,
                                                   const std::vector<ReviewFile>& needsYou,
                                                   const std::set<std::string>& excludedPaths,
                                                   const std::set<DiskCategoryID>& excludedCategories);

    // How many of the files carry a concern.
    static std::size_t needsYouCount(const std::vector<CategoryFile>& files);

    friend bool operator==(const CategoryFile&, const CategoryFile&) = default;
};

}  // namespace vantry

template <>
struct std::hash<vantry::CategoryFile> {
    std::size_t operator()(const vantry::CategoryFile& file) const;
};
