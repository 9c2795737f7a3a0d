#include "clean/CleanDetectorSupport.h"

#include "base/TextCase.h"
#include "files/DirectorySizer.h"
#include "files/FolderReader.h"
#include "platform/FileIdentity.h"
#include "files/ScanBeacon.h"
#include "files/ScanScope.h"
#include "removal/CleanPathPolicy.h"

#include <dirent.h>

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace vantry {

namespace {

std::string canonicalKey(const std::string& name) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return name;
    icu::UnicodeString normal = nfc->normalize(icu::UnicodeString::fromUTF8(name), status);
    if (U_FAILURE(status)) return name;
    std::string key;
    normal.toUTF8String(key);
    return key;
}

}  // namespace

std::optional<std::vector<std::string>> CleanDetectorSupport::canonicallySortedNames(const std::string& folder) {
    // Listed without moving the folder's access time, which a later look
    // reads as its last use.
    auto listed = FolderReader::names(folder);
    if (!listed) return std::nullopt;
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(listed->size());
    for (auto& name : *listed) keyed.emplace_back(canonicalKey(name), std::move(name));
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::string> names;
    names.reserve(keyed.size());
    for (auto& [key, name] : keyed) names.push_back(std::move(name));
    return names;
}

std::expected<std::vector<std::string>, CleanDetectorError> CleanDetectorSupport::walkedNames(const std::string& folder,
                                                                                           int depth, int deepest) {
    if (depth > deepest) return std::vector<std::string>{};
    auto names = canonicallySortedNames(folder);
    if (names) return std::move(*names);
    if (depth == 1) return std::unexpected(CleanDetectorError::listingFailed(folder));
    return std::vector<std::string>{};
}

const Log& CleanDetectorSupport::log() {
    static const Log log("clean");
    return log;
}

CleanDetectorError CleanDetectorSupport::errorOf(DetectorFSError error, const std::string& folder) {
    if (error == DetectorFSError::cancelled) return CleanDetectorError::cancelled();
    return CleanDetectorError::listingFailed(folder);
}

std::expected<std::vector<std::string>, CleanDetectorError> CleanDetectorSupport::sortedContents(
    const std::string& folder) {
    auto names = DetectorFS::sortedContents(folder);
    if (!names) return std::unexpected(errorOf(names.error(), folder));
    return std::move(*names);
}

std::int64_t CleanDetectorSupport::wholeDaysSince(const CleanScanContext& context, Date date) {
    return std::chrono::duration_cast<std::chrono::seconds>(context.now - date).count() / 86400;
}

std::expected<std::optional<std::int64_t>, CleanDetectorError> CleanDetectorSupport::treeAge(
    const std::string& path, const CleanScanContext& context, std::stop_token stop) {
    auto newest = DetectorFS::newestModification(path, stop);
    if (!newest) return std::unexpected(errorOf(newest.error(), path));
    if (!*newest) return std::optional<std::int64_t>();
    return std::optional<std::int64_t>(wholeDaysSince(context, **newest));
}

CleanDetectorSupport::RunningNames::RunningNames(const CleanScanContext& context)
    : identifiers_(&context.runningBundleIDs) {
    if (!context.runningBundleIDs) return;
    for (const auto& identifier : *context.runningBundleIDs) folded_.insert(lowercased(identifier));
}

bool CleanDetectorSupport::RunningNames::confirmedNotRunning(std::string_view bundleID,
                                                             const std::vector<std::string>& linuxNames) const {
    if (!*identifiers_ || (*identifiers_)->contains(std::string(bundleID))) return false;
    return std::none_of(linuxNames.begin(), linuxNames.end(),
                        [&](const std::string& name) { return folded_.contains(lowercased(name)); });
}

bool CleanDetectorSupport::RunningNames::noProgramNamed(std::string_view name) const {
    return *identifiers_ && !folded_.contains(lowercased(name));
}

CleanDetection CleanDetectorSupport::findings(CleanTarget target, const std::vector<DetectorFS::Candidate>& candidates,
                                              const CleanScanContext& context, bool keepEmpty, std::stop_token stop) {
    auto found = DetectorFS::findings(target, candidates, context, keepEmpty, stop);
    if (stop.stop_requested()) return std::unexpected(CleanDetectorError::cancelled());
    return found;
}

std::optional<CleanFinding> CleanDetectorSupport::measuredFinding(CleanTarget target, const std::string& path,
                                                                  std::string displayName, CleanEvidence evidence,
                                                                  std::stop_token stop) {
    auto reach = DirectorySizer::reach(path, ScanScope::current(), ScanBeacon::currentHand(), nullptr, stop);
    const std::int64_t bytes = reach ? reach->bytes : 0;
    if (!CleanPathPolicy::evaluate(path).allowed) {
        log().notice("policy-refused path dropped from {}", rawValue(target));
        return std::nullopt;
    }
    auto identity = FileIdentity::read(path);
    if (!identity) return std::nullopt;
    return CleanFinding{target, path, std::move(displayName), bytes, std::move(evidence), identity};
}

}  // namespace vantry
