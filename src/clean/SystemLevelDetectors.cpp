/*
 * Finds stale system caches, logs and GPU shader folders that the privileged helper would agree to
 * remove. Each detector gathers candidates from its roots by age, the first two through
 * staleTopLevelEntries and the third through gpuShaderCacheFolders, and passes them to
 * systemFindings, which filters and measures them and makes the findings. An absent root gives
 * nothing, while a root that cannot be listed ends the detection with an error. A stop request
 * noticed on the way gives a cancelled error instead of a partial list.
 */
#include "clean/SystemLevelDetectors.h"

#include "base/PathText.h"
#include "clean/CleanAgeThresholds.h"
#include "clean/CleanDetectorSupport.h"
#include "clean/CleanRemovalBatching.h"
#include "files/DirectorySizer.h"
#include "platform/FileIdentity.h"
#include "files/ScanScope.h"
#include "platform/SystemRoot.h"
#include "privileged/PrivilegedRemoval.h"
#include "removal/CleanFileAttributes.h"
#include "removal/CleanPathPolicy.h"

#include <sys/stat.h>

#include <algorithm>

namespace vantry {

namespace {

bool exists(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a link whose target is gone still exists here.
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::expected<std::vector<SystemLevelDetector::StaleEntry>, CleanDetectorError> SystemLevelDetector::staleTopLevelEntries(
    const std::string& root, int minimumAgeDays, const CleanScanContext& context, std::stop_token stop) {
    std::vector<StaleEntry> stale;
    if (!isExistingDirectory(root)) return stale;
    auto names = CleanDetectorSupport::sortedContents(root);
    if (!names) return std::unexpected(names.error());
    for (const auto& name : *names) {
        if (stop.stop_requested()) return std::unexpected(CleanDetectorError::cancelled());
        const std::string path = root + "/" + name;
        // A link is left alone rather than judged by what it points to.
        if (DetectorFS::isSymbolicLink(path)) continue;
        auto newest = DetectorFS::newestModification(path, stop);
        if (!newest) {
            if (newest.error() == DetectorFSError::cancelled) return std::unexpected(CleanDetectorError::cancelled());
            // An entry that cannot be read is skipped, since its newest date is unknown; the
            // remaining entries are still examined.
            continue;
        }
        if (!*newest) continue;
        // Age counts from the newest modification found, so one recent change keeps the entry out.
        const std::int64_t age = context.daysSince(**newest);
        // The bound is inclusive: with a minimum of 30, an entry of 29 days is dropped and one of
        // 30 is kept.
        if (age >= minimumAgeDays) stale.push_back({path, name, age});
    }
    return stale;
}

CleanDetection SystemLevelDetector::systemFindings(const std::vector<DetectorFS::Candidate>& candidates,
                                                   std::stop_token stop) const {
    // A target with no helper counterpart gives none, and then every candidate is dropped below.
    const auto helper = CleanRemovalBatching::helperTarget(target_);
    // These point into candidates, which outlives them and does not change during the call.
    std::vector<const DetectorFS::Candidate*> kept;
    for (const auto& candidate : candidates) {
        // Existence and links are tested here again, because an entry may have vanished or been
        // replaced since it was gathered.
        if (!CleanPathPolicy::evaluate(candidate.path).allowed || !exists(candidate.path) ||
            DetectorFS::isSymbolicLink(candidate.path)) {
            continue;
        }
        // What the helper would refuse to remove is never offered.
        if (!helper || !PrivilegedRemoval::isAllowed(SystemRoot::systemPath(candidate.path), *helper, std::nullopt)) {
            continue;
        }
        kept.push_back(&candidate);
    }
    if (kept.empty()) return std::vector<CleanFinding>{};
    std::vector<std::string> paths;
    for (const auto* candidate : kept) paths.push_back(candidate->path);
    const auto sizes = DirectorySizer::reaches(paths, ScanScope::current(), stop);
    // Tested before the sizes are used, since a stopped measurement may be incomplete.
    if (stop.stop_requested()) return cancelled();
    std::vector<CleanFinding> findings;
    for (const auto* candidate : kept) {
        auto size = sizes.find(candidate->path);
        // With no measured bytes there is no space to report, so the entry gives no finding.
        if (size == sizes.end() || size->second.bytes < 1) continue;
        findings.push_back({target_, candidate->path, candidate->displayName, size->second.bytes, candidate->evidence,
                            FileIdentity::read(candidate->path)});
    }
    return findings;
}

CleanDetection SystemCachesDetector::detect(const CleanScanContext& context, std::stop_token stop) const {
    std::vector<DetectorFS::Candidate> candidates;
    for (const auto& root : roots_) {
        auto stale = staleTopLevelEntries(root, CleanAgeThresholds::systemCachesAndLogsDays, context, stop);
        if (!stale) return std::unexpected(stale.error());
        for (auto& entry : *stale) {
            candidates.push_back({std::move(entry.path), std::move(entry.name), CleanEvidence::staleFor(entry.ageDays)});
        }
    }
    return systemFindings(candidates, stop);
}

CleanDetection SystemLogsDetector::detect(const CleanScanContext& context, std::stop_token stop) const {
    std::vector<DetectorFS::Candidate> candidates;
    for (const auto& root : roots_) {
        auto stale = staleTopLevelEntries(root, CleanAgeThresholds::systemCachesAndLogsDays, context, stop);
        if (!stale) return std::unexpected(stale.error());
        for (auto& entry : *stale) {
            // Must come before the push below, which moves entry.path away. The rule is asked
            // about the system path, as systemFindings does for the helper.
            if (PrivilegedRemoval::isLivePowerLog(SystemRoot::systemPath(entry.path))) {
                CleanDetectorSupport::log().notice("system logs: refusing the live power telemetry family");
                continue;
            }
            candidates.push_back({std::move(entry.path), std::move(entry.name), CleanEvidence::staleFor(entry.ageDays)});
        }
    }
    return systemFindings(candidates, stop);
}

// Looks at exactly root/first/second/C/name and accepts folders whose name the helper knows;
// deeper levels are not searched. Age is left to the caller.
std::expected<std::vector<std::string>, CleanDetectorError> GPUShaderCachesDetector::gpuShaderCacheFolders(
    const std::string& root, std::stop_token stop) {
    std::vector<std::string> found;
    if (!isExistingDirectory(root)) return found;
    auto first = CleanDetectorSupport::sortedContents(root);
    if (!first) return std::unexpected(first.error());
    for (const auto& firstName : *first) {
        if (stop.stop_requested()) return std::unexpected(CleanDetectorError::cancelled());
        const std::string firstFolder = root + "/" + firstName;
        if (!isDirectory(firstFolder)) continue;
        // An unreadable folder at this level or the next counts as empty, unlike the root, so one
        // closed folder does not hide the rest.
        for (const auto& secondName : DetectorFS::sortedContents(firstFolder).value_or(std::vector<std::string>{})) {
            const std::string cacheFolder = firstFolder + "/" + secondName + "/C";
            if (!isExistingDirectory(cacheFolder)) continue;
            for (const auto& name : DetectorFS::sortedContents(cacheFolder).value_or(std::vector<std::string>{})) {
                const std::string path = cacheFolder + "/" + name;
                // The helper's own name rule, so nothing offered is refused there.
                if (PrivilegedRemoval::isShaderCacheFolderName(name) && isExistingDirectory(path) &&
                    !DetectorFS::isSymbolicLink(path)) {
                    found.push_back(path);
                }
            }
        }
    }
    // Walking level by level does not give whole-path order: "a" is listed before "a-b", yet
    // "a-b/x" sorts before "a/x".
    std::sort(found.begin(), found.end());
    return found;
}

CleanDetection GPUShaderCachesDetector::detect(const CleanScanContext& context, std::stop_token stop) const {
    std::vector<DetectorFS::Candidate> candidates;
    for (const auto& root : roots_) {
        auto folders = gpuShaderCacheFolders(root, stop);
        if (!folders) return std::unexpected(folders.error());
        for (const auto& folder : *folders) {
            if (stop.stop_requested()) return cancelled();
            auto newest = DetectorFS::newestModification(folder, stop);
            if (!newest) {
                // Cancelling ends the detection, while any other read error drops just this
                // folder.
                if (newest.error() == DetectorFSError::cancelled) return cancelled();
                continue;
            }
            // Without a date there is no age to judge, so the folder is not offered.
            if (!*newest) continue;
            const std::int64_t age = context.daysSince(**newest);
            if (age < CleanAgeThresholds::gpuShaderCachesDays) continue;
            candidates.push_back({folder, lastPathComponent(folder), CleanEvidence::staleFor(age)});
        }
    }
    return systemFindings(candidates, stop);
}

}  // namespace vantry
