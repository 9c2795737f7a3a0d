#pragma once

#include "disk/DiskLedger.h"
#include "disk/DiskRecovery.h"
#include "files/FileCandidate.h"
#include "model/DiskCategoryID.h"
#include "model/NeedsYouReason.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// The offered bytes of one way of coming back (identity: the recovery).
// `fileCount` is never reduced when the bytes are cut to the budget.
struct RecoveryShare {
    DiskRecovery recovery = DiskRecovery::comesBackByItself;
    std::int64_t bytes = 0;
    int fileCount = 0;

    friend bool operator==(const RecoveryShare&, const RecoveryShare&) = default;
};

// The flagged bytes of one concern (identity: the concern).
struct ConcernShare {
    NeedsYouReason concern = NeedsYouReason::onlyCopyOnThisMac;
    std::int64_t bytes = 0;
    int fileCount = 0;

    friend bool operator==(const ConcernShare&, const ConcernShare&) = default;
};

// One measured place with its part of the measured bytes.
struct MeasuredPlace {
    DiskCategoryID id = DiskCategoryID::other;
    std::int64_t bytes = 0;
    int fileCount = 0;
    double share = 0;  // of the verdict's measured bytes; 0 when nothing was measured

    friend bool operator==(const MeasuredPlace&, const MeasuredPlace&) = default;
};

// One span of the coverage bar: a measured place, the smaller places folded
// together, or the part of the used space not looked at.
struct CoverageBand {
    class Ground {
    public:
        enum class Kind { place, smallerPlaces, notLookedAt };

        static Ground place(DiskCategoryID category) { return Ground(Kind::place, category, 0); }
        static Ground smallerPlaces(int count) { return Ground(Kind::smallerPlaces, DiskCategoryID::other, count); }
        static Ground notLookedAt() { return Ground(Kind::notLookedAt, DiskCategoryID::other, 0); }

        Kind kind() const { return kind_; }
        DiskCategoryID category() const { return category_; }  // of a place
        int count() const { return count_; }                   // of the smaller places

        friend bool operator==(const Ground&, const Ground&) = default;

    private:
        Ground(Kind kind, DiskCategoryID category, int count) : kind_(kind), category_(category), count_(count) {}

        Kind kind_;
        DiskCategoryID category_;
        int count_;
    };

    std::string id;  // a category's raw value, "smaller-places" or "not-looked-at"
    std::int64_t bytes = 0;  // at least 1
    Ground ground = Ground::notLookedAt();

    friend bool operator==(const CoverageBand&, const CoverageBand&) = default;
};

// The home page's verdict on the used space of a scanned volume: what comes
// back if the offered files go, what needs the user's look, how much the scan
// measured and where, and which places it was kept out of.
struct DiskHomeVerdict {
    std::int64_t comesBackBytes = 0;
    int comesBackFileCount = 0;
    std::vector<RecoveryShare> comesBack;  // biggest first
    std::int64_t needsYouBytes = 0;
    int needsYouFileCount = 0;
    std::vector<ConcernShare> needsYou;
    std::int64_t usedBytes = 0;
    std::int64_t measuredBytes = 0;
    std::int64_t unmeasuredBytes = 0;
    std::vector<MeasuredPlace> places;        // biggest first
    std::vector<DiskCategoryID> lockedPlaces;  // declaration order, never `other`

    friend bool operator==(const DiskHomeVerdict&, const DiskHomeVerdict&) = default;

    static DiskHomeVerdict make(const DiskLedger& ledger, const std::vector<EvidencedFile>& safe,
                                const std::vector<ReviewFile>& needsYou, const std::set<DiskCategoryID>& locked);

    // The coverage bar's spans: up to four places, or the three biggest and
    // the rest folded, then what was not looked at; never more than the used
    // bytes together.
    std::vector<CoverageBand> bands() const;

    // "<measured> of the <used> this disk holds · <percent>", the percentage
    // left out below 1 %.
    std::string coverageSentence() const;
};

// The offered bytes per recovery, biggest first, cut to the budget.
std::vector<RecoveryShare> recoveryShares(const std::vector<EvidencedFile>& offered, std::int64_t budget);
// The flagged bytes per concern, biggest first, cut to the budget.
std::vector<ConcernShare> concernShares(const std::vector<ReviewFile>& flagged, std::int64_t budget);
// The ledger's categories that hold bytes, leaving out the locked ones,
// biggest first.
std::vector<MeasuredPlace> measuredPlaces(const std::vector<DiskCategoryTotals>& categories,
                                          std::int64_t measuredBytes, const std::set<DiskCategoryID>& locked);

// The way an offered file's space comes back, by its evidence.
DiskRecovery recovery(EvidenceKind evidence);

}  // namespace vantry
