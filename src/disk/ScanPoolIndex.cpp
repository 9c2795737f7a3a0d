/*
 * Answers scans over a fixed pool by position instead of by copied file. The constructor does the
 * work that depends on no scan: folding names, finding kind ids and sorting by size. measure then
 * walks the pool once per scan, and result turns its positions back into files.
 */
#include "disk/ScanPoolIndex.h"

#include "disk/ScanEngine.h"
#include "disk/SearchFolding.h"

#include <algorithm>
#include <array>

namespace vantry {

ScanPoolIndex::ScanPoolIndex(std::vector<CategoryFile> pool, FileKinds kinds)
    : pool_(std::move(pool)), kinds_(std::move(kinds)) {
    SearchFolder fold;
    foldedNames_.reserve(pool_.size());
    kindIDs_.reserve(pool_.size());
    for (const auto& file : pool_) {
        fold.append(file.candidate.name, foldedNames_);
        // Looked up in the member, not the parameter, because the stored views point into the map
        // and must outlive the constructor.
        kindIDs_.push_back(ScanEngine::kindOf(file.candidate, kinds_));
    }
    largestFirst_.resize(pool_.size());
    for (std::uint32_t index = 0; index < pool_.size(); ++index) largestFirst_[index] = index;
    // Starting from pool order, the stable sort keeps ties in it: sizes 5, 9, 5 give positions 1,
    // 0, 2.
    std::ranges::stable_sort(largestFirst_, [this](std::uint32_t a, std::uint32_t b) {
        return pool_[a].candidate.bytes > pool_[b].candidate.bytes;
    });
}

PoolMeasure ScanPoolIndex::measure(const Scan& scan, Date now) const {
    const auto prepared = ScanEngine::prepare(scan.criteria, now);
    std::array<bool, allCases<DiskCategoryID>().size()> inPlaces{};
    for (auto place : scan.places) inPlaces[static_cast<std::size_t>(place)] = true;
    const bool everywhere = scan.places.empty();

    PoolMeasure measure;
    std::vector<bool> caughtAt(pool_.size());
    for (std::uint32_t index = 0; index < pool_.size(); ++index) {
        const CategoryFile& file = pool_[index];
        if (!everywhere && !inPlaces[static_cast<std::size_t>(file.candidate.category)]) continue;
        auto holds = [&](const ScanEngine::Prepared& rule) {
            return ScanEngine::matches(file, rule, foldedName(index), kindIDs_[index]);
        };
        // The empty check matters for `any`: any_of over no rules is false, so a scan without
        // rules would catch nothing.
        const bool caught = prepared.empty() || (scan.match == ScanMatch::all ? std::ranges::all_of(prepared, holds)
                                                                               : std::ranges::any_of(prepared, holds));
        if (!caught) continue;
        caughtAt[index] = true;
        measure.found.push_back(index);
        measure.bytes += file.candidate.bytes;
        // The same pick as ScanResult::outgrows, without copying files.
        const bool outgrows = measure.biggest ? file.candidate.bytes > pool_[*measure.biggest].candidate.bytes
                                              : file.candidate.bytes >= 0;
        if (outgrows) measure.biggest = index;
    }
    measure.largestFirst.reserve(measure.found.size());
    for (auto index : largestFirst_)
        if (caughtAt[index]) measure.largestFirst.push_back(index);
    return measure;
}

// The measure must come from this index, since its positions are used on pool_ without a range
// check.
ScanResult ScanPoolIndex::result(const PoolMeasure& measure) const {
    std::vector<CategoryFile> files;
    files.reserve(measure.found.size());
    for (auto index : measure.found) files.push_back(pool_[index]);
    std::optional<CategoryFile> biggest;
    if (measure.biggest) biggest = pool_[*measure.biggest];
    return ScanResult(std::move(files), measure.bytes, std::move(biggest));
}

}  // namespace vantry
