#include "disk/DiskAllPool.h"

#include "disk/AllFilesBands.h"
#include "base/PathText.h"
#include "base/TextCase.h"
#include "files/FileKindLookup.h"

#include <algorithm>

namespace vantry {

namespace {

// The kind of every file by its name's extension, each extension described
// once: the slots the pool's facts read (folders apart) and the map by path.
void poolKinds(DiskAllPool& pool, const FileTypes& types) {
    std::vector<FileKind> table{folderKind()};
    std::vector<std::uint32_t> slots;
    slots.reserve(pool.files.size());
    std::unordered_map<std::string, std::uint32_t> slotOfExtension;
    pool.kinds.reserve(pool.files.size());
    for (const auto& file : pool.files) {
        auto [known, added] = slotOfExtension.try_emplace(lowercased(pathExtension(file.candidate.name)), 0);
        if (added) {
            known->second = static_cast<std::uint32_t>(table.size());
            table.push_back(fileKindsByPath({file.candidate}, types).at(file.candidate.path));
        }
        pool.kinds.insert_or_assign(file.candidate.path, table[known->second]);
        slots.push_back(file.candidate.isDirectory ? 0 : known->second);
    }
    pool.facts = allFilesFacts(pool.files, std::move(table), std::move(slots), true);
}

}  // namespace

DiskAllPool DiskAllPool::build(const CandidateList& everything, const std::vector<EvidencedFile>& safe,
                               const std::vector<ReviewFile>& needsYou, const ScanBook& scans, Date now,
                               const FileTypes& types) {
    DiskAllPool pool;
    pool.now = now;
    pool.files = allFilesPoolFiles(everything, safe, needsYou);
    std::vector<DiskCategoryID> categories;
    for (const auto& file : pool.files) {
        if (std::ranges::find(categories, file.candidate.category) == categories.end())
            categories.push_back(file.candidate.category);
    }
    poolKinds(pool, types);
    std::vector<Scan> existing{Scan::neverOpened(), Scan::overAYearAgo(kAllFilesYearSeconds), Scan::bigFiles(),
                               Scan::installersAlreadyUsed(), Scan::alsoInICloud()};
    existing.insert(existing.end(), scans.yours.begin(), scans.yours.end());
    const std::vector<Scan> suggested = Scan::suggestions(pool.files, now, pool.kinds, existing, kAllFilesYearSeconds);
    pool.rail = ScanRailSection::adjusted(
        scans.adjustmentValues(), ScanRailSection::rail(categories, suggested, scans.yours, kAllFilesYearSeconds));
    // One pass of the pool per rail scan, over the facts worked out above.
    for (const auto& scan : ScanRailSection::everyScan(pool.rail)) {
        ScanCount count;
        ScanEngine::count(scan, pool.files, pool.facts, now, count.count, count.bytes);
        pool.tally[scan.id] = count;
    }
    return pool;
}

DiskAllComposition DiskAllComposition::compose(const DiskAllPool& pool, const ScanSelection& selection,
                                               DiskAllGrouping grouping, const std::string& home) {
    const ScanComposition composition{ScanSelection::placeScan(selection, pool.rail),
                                      ScanSelection::lensScans(selection, pool.rail)};
    DiskAllComposition composed;
    const std::vector<std::size_t> answer = ScanEngine::answer(composition, pool.files, pool.facts, pool.now);
    composed.files.reserve(answer.size());
    for (std::size_t index : answer) composed.files.push_back(pool.files[index]);
    if (composition.lenses.size() == 1) composed.lens = matchingLens(composition.lenses.front().id);
    composed.sections = allFilesSections(pool.files, answer, pool.facts, grouping, composed.lens, pool.now, home);
    return composed;
}

}  // namespace vantry
