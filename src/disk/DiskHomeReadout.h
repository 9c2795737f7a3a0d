#pragma once

#include "disk/DiskHomeVerdict.h"
#include "files/CandidateList.h"

#include <cstdint>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace vantry {

// The measured files of one category that the scan neither offered nor
// flagged: only the user can decide about them, a pile at a time.
struct DecisionPile {
    DiskCategoryID id = DiskCategoryID::other;  // one pile per category
    std::int64_t bytes = 0;                     // at least 1; negative sizes count as 0
    int fileCount = 0;                          // files of 0 bytes included

    friend bool operator==(const DecisionPile&, const DecisionPile&) = default;
};

// The numbers behind the Disk home: the verdict, what the user can get back,
// what needs a look and what only the user can decide.
struct DiskHomeReadout {
    DiskHomeVerdict verdict;
    std::int64_t offerableBytes = 0;         // offered files whose paths are not kept
    std::int64_t offerableConcernBytes = 0;  // flagged files whose paths are not kept
    std::vector<DecisionPile> piles;         // biggest first
    std::int64_t onlyYouBytes = 0;
    int onlyYouFileCount = 0;

    friend bool operator==(const DiskHomeReadout&, const DiskHomeReadout&) = default;

    // Kept paths lower the two offerable sums only; neither they nor the
    // locked categories change the piles.
    static DiskHomeReadout make(const DiskLedger& ledger, const std::vector<EvidencedFile>& safe,
                                const std::vector<ReviewFile>& needsYou, const CandidateList& everything,
                                const std::unordered_set<std::string>& keptPaths,
                                const std::set<DiskCategoryID>& locked);
};

// Every path of the offered and the flagged files.
std::unordered_set<std::string> offeredPaths(const std::vector<EvidencedFile>& safe,
                                             const std::vector<ReviewFile>& needsYou);

// One pile per category of the files not offered (apps never pile; a path
// counts once, at its first occurrence that gets that far), biggest first,
// equal sizes by the category's raw value.
std::vector<DecisionPile> decisionPiles(const CandidateList& everything,
                                        const std::unordered_set<std::string>& offered);

// The paths of one category's pile, biggest first, equal sizes by path.
std::vector<std::string> pileFiles(DiskCategoryID category, const CandidateList& everything,
                                   const std::unordered_set<std::string>& offered);

}  // namespace vantry
