/*
 * Turns the signature rows of one cache target into candidate cache paths, then lets
 * CleanDetectorSupport::findings make the findings from them. The three families run this same
 * routine and differ only in the target they pass. For each row the home-relative macOS roots and
 * the browser's Linux folders from the place table are merged, so one loop serves both layouts. A
 * stop or a folder that can't be listed ends the run with an error, and the paths gathered so far
 * are dropped.
 */
#include "clean/BrowserCacheDetectors.h"

#include "clean/CleanDetectorSupport.h"
#include "clean/CleanHomePlaces.h"
#include "removal/CleanFileAttributes.h"

#include <set>

namespace vantry {

namespace {

constexpr std::string_view kServiceWorker = CleanBrowserSignatures::serviceWorkerFolder;

// One run's candidates: each path once, under the first way it was reached.
struct CandidateList {
    std::set<std::string> seen;
    std::vector<DetectorFS::Candidate> candidates;

    // Drops a path that is a service worker folder or lies below one: "p/Service Worker/x" and
    // "p/Service Worker" go, while "p/Service Workers" stays, because the name must end at a slash
    // or at the end of the path.
    void add(std::string path, std::string displayName) {
        const std::string marker = "/" + std::string(kServiceWorker);
        if (path.find(marker + "/") != std::string::npos || path.ends_with(marker)) return;
        if (!seen.insert(path).second) return;
        candidates.push_back({std::move(path), std::move(displayName),
                              CleanEvidence::of(CleanEvidence::Case::regenerableBySystem)});
    }
};

void appendAll(std::vector<std::string>& to, const std::vector<std::string>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

CleanDetection BrowserCacheDetector::detect(const CleanScanContext& context, std::stop_token stop) const {
    return browserCacheFindings(target_, context, stop);
}

CleanDetection BrowserCacheDetector::browserCacheFindings(CleanTarget cacheTarget, const CleanScanContext& context,
                                                          std::stop_token stop) {
    const CleanHomePlaces places(context);
    const CleanDetectorSupport::RunningNames running(context);
    CandidateList list;
    for (const auto& row : CleanBrowserSignatures::signatures(cacheTarget)) {
        if (stop.stop_requested()) return std::unexpected(CleanDetectorError::cancelled());
        auto linuxNames = row.linuxDesktopIDs;
        appendAll(linuxNames, row.linuxExecutables);
        // Skips the whole row unless the browser is confirmed as not running, so an unclear answer
        // leaves its caches alone.
        if (!running.confirmedNotRunning(row.bundleID, linuxNames)) continue;

        std::vector<std::string> cacheRoots;
        std::vector<std::string> profileRoots;
        for (const auto& root : row.cacheRoots) cacheRoots.push_back(context.homeDirectory + "/" + root);
        for (const auto& root : row.profileRoots) profileRoots.push_back(context.homeDirectory + "/" + root);
        if (auto linux = places.places().browser(row.bundleID)) {
            appendAll(cacheRoots, linux->cacheRoots);
            appendAll(profileRoots, linux->removableProfileRoots);
        }

        for (const auto& root : cacheRoots) list.add(root, row.name + ": caches");
        const auto& folders = profileCacheFolders(row.family);
        if (folders.empty() || profileRoots.empty()) continue;
        for (const auto& base : profileRoots) {
            // The base is also treated as a profile, for browsers that keep cache folders directly
            // in it. Arc lists both "Arc" and "Arc/User Data", so the folders in the latter are
            // reached twice; the list keeps the first.
            for (const auto& folder : folders) list.add(base + "/" + folder, row.name + ": " + folder);
            auto entries = CleanDetectorSupport::sortedContents(base);
            if (!entries) return std::unexpected(entries.error());
            for (const auto& entry : *entries) {
                if (stop.stop_requested()) return std::unexpected(CleanDetectorError::cancelled());
                const std::string profile = base + "/" + entry;
                if (entry == kServiceWorker || !isDirectory(profile)) {
                    continue;
                }
                for (const auto& folder : folders) list.add(profile + "/" + folder, row.name + ": " + folder);
            }
        }
    }
    return CleanDetectorSupport::findings(cacheTarget, list.candidates, context, false, stop);
}

}  // namespace vantry
