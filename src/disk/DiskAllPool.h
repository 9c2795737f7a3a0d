#pragma once

#include "base/Dates.h"
#include "disk/DiskAllGrouping.h"
#include "disk/CategoryFile.h"
#include "disk/DiskFileRow.h"
#include "disk/DiskFileSection.h"
#include "disk/DiskRoute.h"
#include "disk/Scan.h"
#include "disk/ScanBook.h"
#include "disk/ScanEngine.h"
#include "disk/ScanRail.h"
#include "files/CandidateList.h"
#include "platform/FileTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantry {

// The year every age question of the all-files page counts with.
inline constexpr double kAllFilesYearSeconds = 31'536'000;

// Every file of the last scan (apps left out) with its kind, the rail built
// from them and the saved scans, and how much each rail scan catches; all
// ages are taken at `now`. Built off the main thread when the scan's results
// or the scan book change.
struct DiskAllPool {
    std::vector<CategoryFile> files;
    // What the questions and bands read of each file, worked out once.
    PoolFacts facts;
    // Each file's kind by its name alone, folders too, as slots of `facts.kinds`.
    std::vector<std::uint32_t> nameKinds;
    std::vector<ScanRailSection> rail;
    std::unordered_map<UUID, ScanCount> tally;
    Date now = distantPast();
    // Which build this is (0 for none), so rows made over one pool are never
    // taken for another's.
    std::uint64_t generation = 0;

    // What a pool depends on. The needs-you count is in it too, so a change
    // of the files needing the user is not left showing stale marks.
    struct Key {
        std::optional<Date> lastScanned;
        std::size_t everything = 0;
        std::size_t safe = 0;
        std::size_t needsYou = 0;
        ScanBook scans;
        friend bool operator==(const Key&, const Key&) = default;
    };

    // The kind of every path by its name, for callers that look kinds up by
    // path; a path listed twice has its last file's kind.
    FileKinds kindsByPath() const;

    // The pool of one scan's lists and the scan book; `types` names the kinds.
    static DiskAllPool build(const CandidateList& everything, const std::vector<EvidencedFile>& safe,
                             const std::vector<ReviewFile>& needsYou, const ScanBook& scans, Date now,
                             const FileTypes& types);
};

// The pooled files answering the rail's place and ticked questions, in pool
// order, cut into the grouping's bands; `lens` says which built-in question
// the selection amounts to (for the empty state's words).
struct DiskAllComposition {
    std::vector<DiskFileSection> sections;
    DiskAllLens lens = DiskAllLens::everything;

    // The answer and its rows before banding, kept so that a change of
    // grouping alone bands them again without asking or making rows anew.
    struct Listing {
        std::uint64_t generation = 0;
        ScanSelection selection;
        std::string home;
        DiskAllLens lens = DiskAllLens::everything;
        std::vector<std::size_t> files;      // pool indices, in pool order
        std::vector<CategoryFile> answer;    // the pool files at `files`
        std::vector<DiskFileRow> rows;       // by position in `files`
    };
    std::shared_ptr<const Listing> listing;

    // The answer's files, in pool order; none before a listing is made.
    const std::vector<CategoryFile>& files() const;

    struct Key {
        int revision = 0;
        DiskAllGrouping grouping = DiskAllGrouping::kind;
        ScanSelection selection;
        friend bool operator==(const Key&, const Key&) = default;
    };

    // The place narrows the pool; with questions ticked a file stays when
    // any of them catches it. Ticked ids the rail lacks are ignored. An
    // `earlier` listing of the same pool, selection and home is banded again.
    static DiskAllComposition compose(const DiskAllPool& pool, const ScanSelection& selection,
                                      DiskAllGrouping grouping, const std::string& home,
                                      std::shared_ptr<const Listing> earlier = nullptr);
};

}  // namespace vantry
