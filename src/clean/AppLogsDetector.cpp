/*
 * Gathers log candidates from the user's log places, keeps those old enough, and passes them to
 * CleanDetectorSupport::findings. The first place is taken as a pure log folder whose entries are
 * offered whole; in the others logItems picks out what is a log. Failing to list a place or to age
 * an item ends the detection with that error.
 */
#include "clean/AppLogsDetector.h"

#include "base/PathText.h"
#include "base/TextCase.h"
#include "clean/CleanAgeThresholds.h"
#include "clean/CleanAppleSignatures.h"
#include "clean/CleanDetectorSupport.h"
#include "clean/CleanHomePlaces.h"
#include "clean/CleanOwnerPolicy.h"
#include "removal/CleanFileAttributes.h"

namespace vantry {

namespace {

struct LogItem {
    std::string path;
    std::string displayName;
};

// Links are refused before the type is looked at. A file "Run.LOG" or a folder "Logs" counts,
// while a folder "run.log" does not, since folders are matched by their whole name.
bool isLogName(const std::string& path, const std::string& name) {
    if (DetectorFS::isSymbolicLink(path)) return false;
    if (isRegularFile(path)) return lowercased(pathExtension(name)) == "log";
    const std::string lower = lowercased(name);
    return isDirectory(path) && (lower == "log" || lower == "logs");
}

// What of one entry of the XDG state folder is a log: the entry itself when
// it is one, else the logs directly inside it. The rest is an app's state
// (histories, sessions, undo files) and stays.
std::vector<LogItem> logItems(const std::string& path, const std::string& name) {
    if (isLogName(path, name)) return {{path, name}};
    std::vector<LogItem> items;
    if (!isDirectory(path)) return items;
    auto inside = DetectorFS::sortedContents(path);
    // A folder that cannot be listed gives no items, so one app's closed folder does not end the
    // detection.
    if (!inside) return items;
    for (const auto& child : *inside) {
        const std::string childPath = path + "/" + child;
        // Looks one level down: "editor/logs" is found and shown under that name,
        // "editor/data/run.log" is not.
        if (isLogName(childPath, child)) items.push_back({childPath, name + "/" + child});
    }
    return items;
}

}  // namespace

CleanDetection AppLogsDetector::detect(const CleanScanContext& context, std::stop_token stop) const {
    const CleanHomePlaces places(context);
    const auto roots = places.paths(Place::userLogs);
    const std::string diagnosticReports =
        context.homeDirectory + "/" + std::string(CleanAppleSignatures::diagnosticReportsSubpath);
    std::vector<DetectorFS::Candidate> candidates;
    for (const auto& root : roots) {
        // The order of the roots matters here: putting another place first would offer that
        // place's entries whole, state included.
        const bool stateFolder = root != roots.front();
        auto names = CleanDetectorSupport::sortedContents(root);
        if (!names) return std::unexpected(names.error());
        for (const auto& name : *names) {
            if (stop.stop_requested()) return cancelled();
            const std::string path = root + "/" + name;
            if (DetectorFS::isSymbolicLink(path) || CleanOwnerPolicy::isProtected(name) || path == diagnosticReports) {
                continue;
            }
            auto items = stateFolder ? logItems(path, name) : std::vector<LogItem>{{path, name}};
            for (auto& item : items) {
                auto age = CleanDetectorSupport::treeAge(item.path, context, stop);
                if (!age) return std::unexpected(age.error());
                // No age means no evidence of staleness, so the item is left alone. An age equal
                // to the threshold is offered.
                if (!*age || **age < CleanAgeThresholds::appLogsDays) continue;
                candidates.push_back({std::move(item.path), std::move(item.displayName), CleanEvidence::staleFor(**age)});
            }
        }
    }
    return CleanDetectorSupport::findings(target_, candidates, context, false, stop);
}

}  // namespace vantry
