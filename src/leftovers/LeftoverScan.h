#pragma once

#include "apps/UninstallReview.h"
#include "leftovers/LeftoverVocabulary.h"
#include "leftovers/ReferenceCorpus.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace vantry {

// What one look found, judged.
struct LeftoverScan {
    std::vector<LeftoverItem> items;
    std::vector<LeftoverRoot> readRoots;
    std::vector<LeftoverRoot> unreadableRoots;
    bool identitySetsUsable = false;

    friend bool operator==(const LeftoverScan&, const LeftoverScan&) = default;
};

// A candidate and the side files judged with it.
struct LeftoverFamily {
    LeftoverCandidate primary;
    std::vector<LeftoverCandidate> sidecars;
    friend bool operator==(const LeftoverFamily&, const LeftoverFamily&) = default;
};

// The Leftovers page's state, derived from the disk state.
struct LeftoverPageState {
    struct Unavailable {
        std::vector<std::string> named;  // the departed apps' names
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
    };
    struct Incomplete {
        LeftoverScan scan;
        friend bool operator==(const Incomplete&, const Incomplete&) = default;
    };
    struct Complete {
        LeftoverScan scan;
        friend bool operator==(const Complete&, const Complete&) = default;
    };
    struct NeverLooked {
        friend bool operator==(const NeverLooked&, const NeverLooked&) = default;
    };
    struct Looking {
        friend bool operator==(const Looking&, const Looking&) = default;
    };
    struct NothingFound {
        friend bool operator==(const NothingFound&, const NothingFound&) = default;
    };
    // The look found nothing to list, but what these departed apps left is
    // still held: kept by the reader, or its offer not answered yet.
    struct Held {
        std::vector<std::string> named;
        friend bool operator==(const Held&, const Held&) = default;
    };
    std::variant<Unavailable, Incomplete, Complete, NeverLooked, Looking, NothingFound, Held> value;

    // The scan of incomplete and complete; none otherwise.
    const LeftoverScan* scan() const;
    friend bool operator==(const LeftoverPageState&, const LeftoverPageState&) = default;

    // Rules of the page: a running look without a held scan is looking; a
    // held scan that read no root, or whose identity sets were unusable, is
    // unavailable; no items and nothing refused is nothing found, unless
    // `heldNames` names departed apps whose leftovers are still held.
    static LeftoverPageState derive(bool scanning, bool scanned, const std::optional<LeftoverScan>& scan,
                                    const std::vector<std::string>& departedNames,
                                    const std::vector<std::string>& heldNames = {});
};

namespace LeftoverSurvey {

// Groups, judges and merges the candidates into the items of a scan. Kept
// candidates leave nothing behind; one the judge would show (and perhaps
// offer) that the deletion guard keeps (`guard`, with keptByGuard in force)
// stays, kept with the guard's reason, so it is shown and never offered.
LeftoverScan judge(const std::vector<LeftoverCandidate>& candidates, const LeftoverIdentitySets& sets, Date now,
                   const std::vector<LeftoverRoot>& readRoots, const std::vector<LeftoverRoot>& refusedRoots,
                   const std::set<LeftoverVeto>& vetoes, const LeftoverCorpusLooking& corpus,
                   const GuardReasons& guard = {});

// Asks the package system, once per package, what it says now of each
// receipt a Debian package left (not a flatpak's or a snap's data).
void readReceiptStates(LeftoverScan& scan,
                       const std::function<std::optional<DebianPackageState>(const std::string& package)>& read);

// A database and its -wal/-shm files, an app's folder and its cookie file:
// one family per root and key, the shortest plain name the primary.
std::vector<LeftoverFamily> families(const std::vector<LeftoverCandidate>& candidates);

// Items of one owner across roots become one, named after the firmest proof.
std::vector<LeftoverItem> groupItems(const std::vector<LeftoverItem>& items);
std::string groupKey(const LeftoverItem& item);
LeftoverItem mergeGroup(std::vector<LeftoverItem> members);

}  // namespace LeftoverSurvey

// The selectors the page, the card, the rows and the disk service use.
namespace LeftoverSelectors {
std::vector<LeftoverItem> attributedLeftovers(const std::vector<LeftoverItem>& items);
// What the grace period keeps of apps the ledger saw leave, in scan order.
std::vector<LeftoverItem> keptForNow(const std::vector<LeftoverItem>& items);
std::set<std::string> firmlyAttributedLeftoverIDs(const std::vector<LeftoverItem>& items);
// The items of one proof class, largest first (stable).
std::vector<LeftoverItem> leftoversOfClass(int proofClass, const std::vector<LeftoverItem>& items);
// Shared-umbrella corpus items add nothing.
std::int64_t selectedLeftoverBytes(const std::set<std::string>& selected, const std::vector<LeftoverItem>& items);
std::set<std::string> selectedAttributedLeftoverIDs(const std::set<std::string>& selected,
                                                   const std::vector<LeftoverItem>& items);
// Proof class ascending, then size descending; stable.
void sortInClassOrder(std::vector<LeftoverItem>& items);
}  // namespace LeftoverSelectors

}  // namespace vantry
