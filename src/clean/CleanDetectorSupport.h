#pragma once

#include "base/Dates.h"
#include "clean/CleanDetecting.h"
#include "clean/CleanEvidence.h"
#include "clean/CleanFinding.h"
#include "clean/CleanScanContext.h"
#include "clean/DetectorFS.h"
#include "platform/Log.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// What several detectors share: the log, listing with their error, the
// running-app questions and the one-item finding steps.
namespace CleanDetectorSupport {

// Category "clean".
const Log& log();

// Sorted entry names; a missing folder has none; a folder that cannot be
// listed is the detector's failure.
std::expected<std::vector<std::string>, CleanDetectorError> sortedContents(const std::string& folder);

// Every entry name of a folder in the canonical order (names compared as
// their NFC code points, case-sensitive); nothing when it cannot be listed.
std::optional<std::vector<std::string>> canonicallySortedNames(const std::string& folder);

// The names of a folder met at `depth` of a walk that lists no deeper than
// `deepest`, in the canonical order: none past the limit or for a deeper
// folder that cannot be listed; a root (depth 1) that cannot be listed fails.
std::expected<std::vector<std::string>, CleanDetectorError> walkedNames(const std::string& folder, int depth,
                                                                      int deepest);

CleanDetectorError errorOf(DetectorFSError error, const std::string& folder);

// Whole days from `date` to the scan's now, truncated toward zero; negative
// for a date in the future.
std::int64_t wholeDaysSince(const CleanScanContext& context, Date date);

// The whole days since the newest modification in or under an entry;
// nothing when it has no readable date.
std::expected<std::optional<std::int64_t>, CleanDetectorError> treeAge(const std::string& path,
                                                                     const CleanScanContext& context,
                                                                     std::stop_token stop);

// What runs for the user, as the scan's context knows it.
class RunningNames {
public:
    explicit RunningNames(const CleanScanContext& context);

    // True only when the running identifiers are known and none of the names
    // is among them: the bundle identifier compared exactly, a Linux desktop
    // id or program name without regard to case.
    bool confirmedNotRunning(std::string_view bundleID, const std::vector<std::string>& linuxNames = {}) const;

    // True only when the running identifiers are known and no running
    // program or desktop app goes by this name, case ignored: a plain cache
    // folder of a program that runs is never offered.
    bool noProgramNamed(std::string_view name) const;

private:
    const std::optional<std::set<std::string>>* identifiers_;
    std::set<std::string> folded_;
};

// DetectorFS::findings for the candidates, or a cancellation when the stop
// came meanwhile (a stopped sizing leaves items out).
CleanDetection findings(CleanTarget target, const std::vector<DetectorFS::Candidate>& candidates,
                        const CleanScanContext& context, bool keepEmpty, std::stop_token stop);

// The finding of one accepted item: sized under the current scan scope (0
// when it cannot be), judged by the path policy (a refusal is logged and
// drops it) and stamped with its lstat identity (none drops it silently).
std::optional<CleanFinding> measuredFinding(CleanTarget target, const std::string& path, std::string displayName,
                                            CleanEvidence evidence, std::stop_token stop);

}  // namespace CleanDetectorSupport

}  // namespace vantry
