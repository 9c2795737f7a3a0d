#include "clean/ContainerCachesDetector.h"

#include "clean/CleanAppleSignatures.h"
#include "clean/CleanBrowserSignatures.h"
#include "clean/CleanDetectorSupport.h"
#include "clean/CleanOwnerPolicy.h"
#include "removal/CleanFileAttributes.h"

#include <algorithm>

namespace vantry {

namespace {

// The browser a flatpak or snap is named after ("org.mozilla.firefox",
// "firefox"): its owner may be protected for its profiles, but its cache
// folder is a browser cache like any other, kept while any way of running
// that browser runs.
const BrowserSignature* browserOwning(const std::string& name) {
    for (const auto* table : {&CleanBrowserSignatures::all(), &CleanBrowserSignatures::linuxOnly()}) {
        for (const auto& row : *table) {
            if (row.bundleID == name) return &row;
            for (const auto* names : {&row.linuxDesktopIDs, &row.linuxExecutables}) {
                if (std::find(names->begin(), names->end(), name) != names->end()) return &row;
            }
        }
    }
    return nullptr;
}

}  // namespace

CleanDetection ContainerCachesDetector::detect(const CleanScanContext& context, std::stop_token stop) const {
    const CleanDetectorSupport::RunningNames running(context);
    std::vector<DetectorFS::Candidate> candidates;
    for (const auto& row : CleanAppleSignatures::containerCaches()) {
        const std::string root = context.homeDirectory + "/" + row.root;
        auto names = CleanDetectorSupport::sortedContents(root);
        if (!names) return std::unexpected(names.error());
        for (const auto& name : *names) {
            if (stop.stop_requested()) return cancelled();
            const std::string container = root + "/" + name;
            if (!isDirectory(container)) continue;
            auto identifiers = CleanOwnerPolicy::ownerCandidates(name);
            const BrowserSignature* browser = browserOwning(name);
            if (!browser && std::any_of(identifiers.begin(), identifiers.end(),
                                        [](const std::string& id) { return CleanOwnerPolicy::isProtected(id); })) {
                continue;
            }
            bool offered = false;
            if (browser) {
                auto runningNames = browser->linuxDesktopIDs;
                runningNames.insert(runningNames.end(), browser->linuxExecutables.begin(),
                                    browser->linuxExecutables.end());
                offered = running.confirmedNotRunning(browser->bundleID, runningNames);
            } else if (row.namedByProgram) {
                offered = running.noProgramNamed(name);
            } else {
                std::erase_if(identifiers, [](const std::string& id) { return !CleanOwnerPolicy::looksLikeBundleID(id); });
                offered = !identifiers.empty() &&
                          std::all_of(identifiers.begin(), identifiers.end(), [&](const std::string& id) {
                              return running.confirmedNotRunning(id, {id});
                          });
            }
            if (!offered) continue;
            candidates.push_back({container + "/" + row.cacheSuffix, name,
                                  CleanEvidence::of(CleanEvidence::Case::regenerableBySystem)});
            if (!row.namedByProgram) continue;
            // A snap's revisions, each its own folder: `current` is a link
            // to one of them (isDirectory reads a link as itself).
            auto revisions = CleanDetectorSupport::sortedContents(container);
            if (!revisions) continue;
            for (const auto& revision : *revisions) {
                if (revision == "common" || revision.starts_with('.') || !isDirectory(container + "/" + revision)) continue;
                candidates.push_back({container + "/" + revision + "/.cache", name + " (revision " + revision + ")",
                                      CleanEvidence::of(CleanEvidence::Case::regenerableBySystem)});
            }
        }
    }
    return CleanDetectorSupport::findings(target_, candidates, context, false, stop);
}

}  // namespace vantry
