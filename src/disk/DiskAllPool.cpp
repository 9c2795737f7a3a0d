#include "disk/DiskAllPool.h"

#include "disk/AllFilesBands.h"
#include "files/FileKindLookup.h"

#include <algorithm>

namespace vantry {

DiskAllPool DiskAllPool::build(const CandidateList& everything, const std::vector<EvidencedFile>& safe,
                               const std::vector<ReviewFile>& needsYou, const ScanBook& scans, Date now,
                               const FileTypes& types) {
    DiskAllPool pool;
    pool.now = now;
    pool.files = allFilesPoolFiles(everything, safe, needsYou);
    std::vector<FileCandidate> candidates;
    candidates.reserve(pool.files.size());
    std::vector<DiskCategoryID> categories;
    for (const auto& file : pool.files) {
        candidates.push_back(file.candidate);
        if (std::ranges::find(categories, file.candidate.category) == categories.end())
            categories.push_back(file.candidate.category);
    }
    pool.kinds = fileKindsByPath(candidates, types);
    std::vector<Scan> existing{Scan::neverOpened(), Scan::overAYearAgo(kAllFilesYearSeconds), Scan::bigFiles(),
                               Scan::installersAlreadyUsed(), Scan::alsoInICloud()};
    existing.insert(existing.end(), scans.yours.begin(), scans.yours.end());
    const std::vector<Scan> suggested = Scan::suggestions(pool.files, now, pool.kinds, existing, kAllFilesYearSeconds);
    pool.rail = ScanRailSection::adjusted(
        scans.adjustmentValues(), ScanRailSection::rail(categories, suggested, scans.yours, kAllFilesYearSeconds));
    pool.tally = railTally(ScanRailSection::everyScan(pool.rail), pool.files, now, pool.kinds);
    return pool;
}

DiskAllComposition DiskAllComposition::compose(const DiskAllPool& pool, const ScanSelection& selection,
                                               DiskAllGrouping grouping, const std::string& home) {
    const ScanComposition composition{ScanSelection::placeScan(selection, pool.rail),
                                      ScanSelection::lensScans(selection, pool.rail)};
    DiskAllComposition composed;
    composed.files = ScanEngine::answer(composition, pool.files, pool.now, pool.kinds).files;
    if (composition.lenses.size() == 1) composed.lens = matchingLens(composition.lenses.front().id);
    composed.sections = allFilesSections(composed.files, grouping, composed.lens, pool.kinds, pool.now, home);
    return composed;
}

}  // namespace vantry
