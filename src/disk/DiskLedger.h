#pragma once

#include "disk/BrowseLens.h"
#include "files/CandidateList.h"
#include "files/FileCandidate.h"
#include "removal/RemovalNotice.h"
#include "model/DiskCategoryID.h"
#include "model/VolumeCapacityReading.h"
#include "model/VolumeFreeSpace.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// One category's share of a disk scan. A scanner-built ledger keeps
// 0 <= safeBytes <= totalBytes.
struct DiskCategoryTotals {
    DiskCategoryID id = DiskCategoryID::other;
    std::int64_t totalBytes = 0;
    std::int64_t safeBytes = 0;  // of the total, bytes of files offered as safe
    int fileCount = 0;

    friend bool operator==(const DiskCategoryTotals&, const DiskCategoryTotals&) = default;
};

// One browse lens's share of a disk scan.
struct BrowseLensTotals {
    BrowseLens id = BrowseLens::neverOpened;
    std::int64_t bytes = 0;
    int itemCount = 0;

    friend bool operator==(const BrowseLensTotals&, const BrowseLensTotals&) = default;
};

// What a removal took out of one category.
struct CategoryRemoval {
    std::int64_t bytes = 0;
    std::int64_t safeBytes = 0;  // of those, bytes of files that were offered as safe
    int files = 0;

    friend bool operator==(const CategoryRemoval&, const CategoryRemoval&) = default;

    // The removal of these exact paths, by category. Each path counts once, by
    // the first list that holds it (safe files, then the files that need the
    // user, then every known file); a removed folder does not count the files
    // under it, but a removed Trash entry (which goes whole) counts every
    // listed file inside it. A path in no list adds nothing, unless it lay
    // inside a listed folder (a file deleted from deeper in Browse than the
    // scan listed) and `went` says what it held: that leaves the folder's
    // category. A file of several names adds its bytes once, and only when
    // every one of its names went.
    static std::map<DiskCategoryID, CategoryRemoval> tally(const std::vector<std::string>& removedPaths,
                                                           const std::vector<EvidencedFile>& safeFiles,
                                                           const std::vector<ReviewFile>& needsYouFiles,
                                                           const CandidateList& everything,
                                                           const std::vector<RemovalNotice::Item>& went = {});
};

using RemovalTally = std::map<DiskCategoryID, CategoryRemoval>;

// The summary of one finished disk scan of one volume; after a removal the
// tally is applied to it, and the service reads the volume again. "Free"
// means the important-usage measure (what the user may still write); "in
// use" is what df counts, the capacity less that and the root reserve.
struct DiskLedger {
    std::int64_t capacityBytes = 0;
    VolumeFreeSpace freeSpace;
    std::vector<DiskCategoryTotals> categories;  // at most one per category, in the scanner's order
    std::vector<BrowseLensTotals> browse;

    friend bool operator==(const DiskLedger&, const DiskLedger&) = default;

    // The ledger after the removal: the categories shrink (never below 0),
    // what left them (and what left categories the ledger does not list) is
    // added to both free figures, which never rise above the capacity less
    // the root reserve.
    DiskLedger applying(const RemovalTally& tally) const;
    // The ledger with the volume's size and free space as read now, each
    // clamped as a scan makes them: 0 <= posix <= important <= capacity, and
    // the reserve within what is not available.
    DiskLedger withVolume(const VolumeCapacityReading& reading) const;

    // Bytes in use that no category accounts for.
    std::int64_t unlistedBytes() const;
    // Bytes the scan found safe to offer, capped at the bytes in use.
    std::int64_t removableBytes() const;
    // The first entry of the category, if the ledger lists it.
    std::optional<DiskCategoryTotals> totals(DiskCategoryID id) const;

    // Capacity minus the important-usage free space and the root reserve
    // (df's blocks − free), never below 0.
    std::int64_t usedBytes() const;
};

}  // namespace vantry
