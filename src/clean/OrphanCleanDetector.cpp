#include "clean/OrphanCleanDetector.h"

#include "base/TextCase.h"
#include "clean/AppRegistrationProbe.h"
#include "clean/CleanAgeThresholds.h"
#include "clean/CleanAppleSignatures.h"
#include "clean/CleanDetectorSupport.h"
#include "clean/CleanHomePlaces.h"
#include "clean/CleanOwnerPolicy.h"
#include "files/DirectorySizer.h"
#include "platform/FileIdentity.h"
#include "files/ScanScope.h"
#include "removal/CleanFileAttributes.h"
#include "removal/CleanPathPolicy.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace vantry {

namespace {

struct Candidate {
    std::string path;
    std::string appName;
};

std::vector<std::string> pieces(std::string_view text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto dot = text.find('.', start);
        auto end = dot == std::string_view::npos ? text.size() : dot;
        if (end > start) result.emplace_back(text.substr(start, end - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return result;
}

}  // namespace

OrphanCleanDetector::OrphanCleanDetector(CleanTarget target, RegisteredAppTest isRegisteredApp)
    : CleanTargetDetector(target),
      isRegisteredApp_(isRegisteredApp ? std::move(isRegisteredApp)
                                       : RegisteredAppTest(AppRegistrationProbe::workspaceKnowsApp)) {}

std::optional<std::string> OrphanCleanDetector::bundleIdentifier(std::string_view itemName) {
    std::string_view name = itemName;
    if (name.ends_with(CleanAppleSignatures::savedStateSuffix)) name.remove_suffix(CleanAppleSignatures::savedStateSuffix.size());
    const std::string lower = lowercased(name);
    if (!lower.starts_with("com.") && !lower.starts_with("org.") && !lower.starts_with("net.") &&
        !lower.starts_with("io.")) {
        return std::nullopt;
    }
    if (pieces(name).size() < 2) return std::nullopt;
    return std::string(name);
}

std::string OrphanCleanDetector::appName(std::string_view bundleIdentifier) {
    auto parts = pieces(bundleIdentifier);
    if (parts.empty()) return std::string(bundleIdentifier);
    auto text = icu::UnicodeString::fromUTF8(parts.back());
    for (int32_t at = 0; at < text.length(); at = text.moveIndex32(at, 1)) {
        if (u_isupper(text.char32At(at))) return parts.back();
    }
    const int32_t firstEnd = text.moveIndex32(0, 1);
    icu::UnicodeString result = text.tempSubString(0, firstEnd);
    result.toUpper(icu::Locale::getRoot());
    result.append(text.tempSubString(firstEnd));
    std::string name;
    result.toUTF8String(name);
    return name;
}

CleanDetection OrphanCleanDetector::detect(const CleanScanContext& context, std::stop_token stop) const {
    if (!context.installedBundleIDs) return std::vector<CleanFinding>{};
    const CleanHomePlaces places(context);
    std::vector<std::string> folders;
    for (std::string_view place : {CleanAppleSignatures::cachesSubpath, CleanAppleSignatures::logsSubpath,
                                   CleanAppleSignatures::savedStateSubpath}) {
        for (auto& folder : places.paths(place)) {
            if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
        }
    }
    std::vector<Candidate> candidates;
    for (const auto& folder : folders) {
        if (!isExistingDirectory(folder)) continue;
        auto names = CleanDetectorSupport::canonicallySortedNames(folder);
        if (!names) return std::unexpected(CleanDetectorError::listingFailed(folder));
        for (const auto& name : *names) {
            if (stop.stop_requested()) return cancelled();
            const std::string child = folder + "/" + name;
            if (!isDirectory(child)) continue;
            auto identifier = bundleIdentifier(name);
            if (!identifier || CleanOwnerPolicy::isProtected(*identifier)) continue;
            if (context.installedBundleIDs->contains(*identifier) || isRegisteredApp_(*identifier)) continue;
            auto modified = fileModificationDate(child);
            if (!modified || context.daysSince(*modified) < CleanAgeThresholds::orphanedAppDataDays) continue;
            candidates.push_back({child, appName(*identifier)});
        }
    }
    if (candidates.empty()) return std::vector<CleanFinding>{};

    std::vector<std::string> paths;
    for (const auto& candidate : candidates) paths.push_back(candidate.path);
    const auto sizes = DirectorySizer::reaches(paths, ScanScope::current(), stop);
    if (stop.stop_requested()) return cancelled();

    std::vector<CleanFinding> findings;
    for (const auto& candidate : candidates) {
        auto size = sizes.find(candidate.path);
        const std::int64_t bytes = size == sizes.end() ? 0 : size->second.bytes;
        if (!CleanPathPolicy::evaluate(candidate.path).allowed) {
            CleanDetectorSupport::log().notice("policy-refused path dropped from {}", rawValue(target_));
            continue;
        }
        auto identity = FileIdentity::read(candidate.path);
        if (!identity) continue;
        findings.push_back({target_, candidate.path, candidate.appName + ": leftover files", bytes,
                            CleanEvidence::ownerUninstalled(candidate.appName), identity});
    }
    return findings;
}

}  // namespace vantry
