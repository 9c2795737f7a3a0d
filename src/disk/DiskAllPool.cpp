#include "disk/DiskAllPool.h"

#include "disk/AllFilesBands.h"
#include "base/PathText.h"
#include "base/TextCase.h"
#include "disk/ScanSuggestions.h"
#include "disk/SearchFolding.h"
#include "files/FileKindLookup.h"

#include <algorithm>
#include <atomic>

namespace vantry {

namespace {

// The kind of every file by its name's extension, each extension described
// once: the kind by name of each file and the kind slots of the pool's facts
// (folders apart); with `foldNames`, each name folded in the same walk.
void poolKinds(DiskAllPool& pool, const FileTypes& types, bool foldNames) {
    SearchFolder fold;
    if (foldNames) pool.facts.foldedNames.reserve(pool.files.size());
    std::vector<FileKind> table{folderKind()};
    std::vector<std::uint32_t> slots;
    slots.reserve(pool.files.size());
    pool.nameKinds.reserve(pool.files.size());
    std::unordered_map<std::string, std::uint32_t> slotOfExtension;
    for (const auto& file : pool.files) {
        auto [known, added] = slotOfExtension.try_emplace(lowercased(pathExtensionView(file.candidate.name)), 0);
        if (added) {
            known->second = static_cast<std::uint32_t>(table.size());
            table.push_back(fileKindsByPath({file.candidate}, types).at(file.candidate.path));
        }
        pool.nameKinds.push_back(known->second);
        slots.push_back(file.candidate.isDirectory ? 0 : known->second);
        if (foldNames) fold.append(file.candidate.name, pool.facts.foldedNames);
    }
    pool.facts.kinds = std::move(table);
    pool.facts.kindSlots = std::move(slots);
}

// The facts as a kind map by path reads: a file's kind is that of the last
// file with its path.
PoolFacts kindsAsByPath(const DiskAllPool& pool) {
    const PoolFacts& facts = pool.facts;
    std::vector<std::uint32_t> lastOfPath(pool.files.size());
    for (std::size_t index = 0; index < pool.files.size(); ++index)
        lastOfPath[facts.firstOfPath[index]] = pool.nameKinds[index];
    PoolFacts byPath;
    byPath.kinds = facts.kinds;
    byPath.kindSlots.reserve(pool.files.size());
    for (std::size_t index = 0; index < pool.files.size(); ++index)
        byPath.kindSlots.push_back(pool.files[index].candidate.isDirectory ? 0 : lastOfPath[facts.firstOfPath[index]]);
    return byPath;
}

// Whether some scan asks about names: only then are names folded.
bool asksNames(const std::vector<Scan>& scans) {
    return std::ranges::any_of(scans, [](const Scan& scan) {
        return std::ranges::any_of(scan.criteria, [](const Criterion& rule) { return rule.attribute == ScanAttribute::name; });
    });
}

}  // namespace

DiskAllPool DiskAllPool::build(const CandidateList& everything, const std::vector<EvidencedFile>& safe,
                               const std::vector<ReviewFile>& needsYou, const ScanBook& scans, Date now,
                               const FileTypes& types) {
    static std::atomic<std::uint64_t> built{0};
    DiskAllPool pool;
    pool.now = now;
    pool.generation = ++built;
    pool.files = allFilesPoolFiles(everything, safe, needsYou);
    std::vector<DiskCategoryID> categories;
    for (const auto& file : pool.files) {
        if (std::ranges::find(categories, file.candidate.category) == categories.end())
            categories.push_back(file.candidate.category);
    }
    std::vector<Scan> existing{Scan::neverOpened(), Scan::overAYearAgo(kAllFilesYearSeconds), Scan::bigFiles(),
                               Scan::installersAlreadyUsed()};
    existing.insert(existing.end(), scans.yours.begin(), scans.yours.end());
    // Names are folded with the kinds when a known scan asks about them; the
    // rail is asked again once its suggestions are in.
    const bool foldedEarly = asksNames(existing);
    poolKinds(pool, types, foldedEarly);
    pool.facts.firstOfPath = firstOfPaths(pool.files);
    const std::vector<Scan> suggested =
        ScanSuggestions::suggestions(pool.files, now, kindsAsByPath(pool), existing, kAllFilesYearSeconds);
    pool.rail = ScanRailSection::adjusted(
        scans.adjustmentValues(), ScanRailSection::rail(categories, suggested, scans.yours, kAllFilesYearSeconds));
    const std::vector<Scan> railScans = ScanRailSection::everyScan(pool.rail);
    if (!foldedEarly && asksNames(railScans)) pool.facts.foldedNames = foldedNames(pool.files);
    // One walk of the pool for every rail scan, over the facts worked out above.
    const std::vector<ScanCount> counts = ScanEngine::countEach(railScans, pool.files, pool.facts, now);
    for (std::size_t at = 0; at < railScans.size(); ++at) pool.tally[railScans[at].id] = counts[at];
    return pool;
}

FileKinds DiskAllPool::kindsByPath() const {
    FileKinds kinds;
    kinds.reserve(files.size());
    for (std::size_t index = 0; index < files.size(); ++index)
        kinds.insert_or_assign(files[index].candidate.path, facts.kinds[nameKinds[index]]);
    return kinds;
}

DiskAllComposition DiskAllComposition::compose(const DiskAllPool& pool, const ScanSelection& selection,
                                               DiskAllGrouping grouping, const std::string& home,
                                               std::shared_ptr<const Listing> earlier) {
    DiskAllComposition composed;
    const bool reusable = earlier && pool.generation != 0 && earlier->generation == pool.generation &&
                          earlier->selection == selection && earlier->home == home;
    if (reusable) {
        composed.listing = std::move(earlier);
    } else {
        const ScanComposition composition{ScanSelection::placeScan(selection, pool.rail),
                                          ScanSelection::lensScans(selection, pool.rail)};
        auto listing = std::make_shared<Listing>();
        listing->generation = pool.generation;
        listing->selection = selection;
        listing->home = home;
        if (composition.lenses.size() == 1) listing->lens = matchingLens(composition.lenses.front().id);
        listing->files = ScanEngine::answer(composition, pool.files, pool.facts, pool.now);
        listing->answer.reserve(listing->files.size());
        for (std::size_t index : listing->files) listing->answer.push_back(pool.files[index]);
        listing->rows = allFilesRows(pool.files, listing->files, listing->lens, home, pool.facts.foldedNames);
        composed.listing = std::move(listing);
    }
    const Listing& listing = *composed.listing;
    composed.lens = listing.lens;
    composed.sections = allFilesSections(pool.files, listing.files, listing.rows, pool.facts, grouping, pool.now);
    return composed;
}

const std::vector<CategoryFile>& DiskAllComposition::files() const {
    static const std::vector<CategoryFile> none;
    return listing ? listing->answer : none;
}

}  // namespace vantry
