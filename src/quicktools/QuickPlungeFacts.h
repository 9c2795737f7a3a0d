#pragma once

#include "base/Dates.h"
#include "clean/CleanScanSnapshot.h"
#include "clean/SmartPlungeGroup.h"
#include "clean/SmartPlungeLedger.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// What the Quick Plunge panel says, worked out afresh from the clean
// service's ledger and last scan each time it is drawn. Byte amounts are
// file-style counts with zero spelled out ("0 bytes", "500 MB"); texts are
// the English ones, which are also the keys a translation looks up.
namespace QuickPlungeFacts {

// Every finding of the scan added to its group; findings of no group are
// left out. Empty without a scan.
std::map<SmartPlungeGroup, std::int64_t> sizesByGroup(const std::optional<CleanScanSnapshot>& snapshot);

// Before anything is measured the four everyday groups (not developer);
// afterwards every group, in order, that holds more than 0 bytes.
std::vector<SmartPlungeGroup> shownGroups(const std::map<SmartPlungeGroup, std::int64_t>& sizes);

// Whether the ledger allows the group: every group when it stores none.
bool allows(const SmartPlungeLedger& ledger, SmartPlungeGroup group);

// The formatted sum of the shown groups that are allowed; none when it is
// not above 0.
std::optional<std::string> rightNowTotal(const SmartPlungeLedger& ledger,
                                         const std::map<SmartPlungeGroup, std::int64_t>& sizes);

std::string size(std::int64_t bytes);

// The sentence under the rhythm choice; the scheduled ones quote the floor.
std::string rhythmExplanation(SmartPlungeSchedule schedule);

// "It hasn't run yet…", or what the last run freed and when, relative to `now`.
std::string receiptLine(const SmartPlungeLedger& ledger, Date now);

// What has come back since, when at least 1 byte has.
std::optional<std::string> regrownLine(const SmartPlungeLedger& ledger);

}  // namespace QuickPlungeFacts

}  // namespace vantry
