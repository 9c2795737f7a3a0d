#pragma once

#include "base/Dates.h"
#include "clean/CleanFinding.h"
#include "clean/CleanPartialCoverage.h"
#include "platform/PlaceFitness.h"
#include "removal/CleanTarget.h"
#include "removal/RemovalNotice.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace vantry {

// The headline figure split by how the bytes leave the disk.
struct CleanHeadlineSplit {
    std::int64_t permanentBytes = 0;
    std::int64_t trashBytes = 0;

    friend bool operator==(const CleanHeadlineSplit&, const CleanHeadlineSplit&) = default;
};

// The result of one clean scan, built once when it ends.
struct CleanScanSnapshot {
    std::vector<CleanFinding> findings;                 // in the order the scanner merged them
    std::vector<CleanTarget> lockedTargets;             // could not be read at all
    std::vector<CleanTarget> incompleteTargets;         // whose detector did not complete
    std::vector<CleanPartialCoverage> partialCoverage;  // read only partly
    Date startedAt;
    Date finishedAt;
    std::vector<SetAsideBase> setAsideBases;            // whose variable or default was set aside

    // Every finding's bytes except purgeable space, which the system manages.
    std::int64_t totalBytes() const;
    // Permanent and Trash bytes; report-only findings count in neither.
    CleanHeadlineSplit headlineSplit() const;
    // One target's findings, in snapshot order.
    std::vector<CleanFinding> findingsFor(CleanTarget target) const;
    // The findings of the targets in one group; targets without a group never match.
    std::vector<CleanFinding> findingsIn(CleanGroup group) const;
    std::set<CleanTarget> targetsFound() const;
    // Only the findings the predicate keeps; everything else as it is.
    CleanScanSnapshot filtered(const std::function<bool(const CleanFinding&)>& keep) const;
    // As it stands after a removal made elsewhere: a finding that went (or
    // lay inside what went) goes, a folder that held some of what went
    // holds that much less (never below nothing).
    CleanScanSnapshot after(const RemovalNotice& notice) const;
    // With the findings of `bytesNow` (by id) at those sizes; one at nothing
    // goes, as the look leaves out a folder that measures nothing.
    CleanScanSnapshot remeasured(const std::map<std::string, std::int64_t>& bytesNow) const;

    // Findings, the three target lists (in order), both dates and the set-aside bases.
    friend bool operator==(const CleanScanSnapshot&, const CleanScanSnapshot&) = default;
};

}  // namespace vantry
