/*
 * Walks the known browsers through the applications folders, reads which framework version the
 * bundle's link names, and gathers the version folders beside it. A browser not confirmed as
 * stopped is passed over before its folders are looked at. The version in use and the newest one,
 * if dated after it, are left out; the rest goes to the shared support code to become findings. A
 * versions folder that cannot be listed ends the detection with its error.
 */
#include "clean/StaleBrowserUpdaterDetector.h"

#include "base/Dates.h"
#include "base/PathText.h"
#include "clean/CleanBrowserSignatures.h"
#include "clean/CleanDetectorSupport.h"
#include "platform/SystemRoot.h"
#include "removal/CleanFileAttributes.h"

#include <unistd.h>

#include <climits>

namespace vantry {

namespace {

std::optional<std::string> linkDestination(const std::string& path) {
    char buffer[PATH_MAX];
    ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer);
    if (length < 0) return std::nullopt;
    // readlink adds no terminating null, so the length it returns sets the string's end.
    return std::string(buffer, static_cast<std::size_t>(length));
}

struct Version {
    std::string name;
    Date date;
};

}  // namespace

CleanDetection StaleBrowserUpdaterDetector::detect(const CleanScanContext& context, std::stop_token stop) const {
    const auto folders = applicationsRoots_.value_or(
        std::vector<std::string>{SystemRoot::resolve("/Applications"), context.homeDirectory + "/Applications"});
    const CleanDetectorSupport::RunningNames running(context);
    std::vector<DetectorFS::Candidate> candidates;
    for (const auto& row : CleanBrowserUpdaterSignatures::all()) {
        if (stop.stop_requested()) return cancelled();
        if (!running.confirmedNotRunning(row.bundleID)) continue;
        for (const auto& folder : folders) {
            const std::string versions = folder + "/" + row.appBundleName + "/Contents/Frameworks/" +
                                         row.frameworkName + "/Versions";
            if (!isExistingDirectory(versions)) continue;
            auto destination = linkDestination(versions + "/" + std::string(CleanBrowserUpdaterSignatures::currentVersionLink));
            // Without a current version nothing tells old from live, so the bundle is skipped.
            if (!destination) continue;
            const std::string current = lastPathComponent(*destination);
            if (current.empty() || current == "/") continue;
            // A link to a folder that is gone would make the versions still there look superseded.
            if (!isExistingDirectory(versions + "/" + current)) continue;
            const Date currentDate = DetectorFS::modificationDate(versions + "/" + current).value_or(distantPast());

            auto names = CleanDetectorSupport::sortedContents(versions);
            if (!names) return std::unexpected(names.error());
            std::vector<Version> recorded;
            for (const auto& name : *names) {
                if (stop.stop_requested()) return cancelled();
                if (name == CleanBrowserUpdaterSignatures::currentVersionLink || name == current) continue;
                const std::string path = versions + "/" + name;
                if (!isDirectory(path)) continue;
                // An unreadable date counts as the distant past, so such a version cannot be taken
                // for a staged update.
                recorded.push_back({name, DetectorFS::modificationDate(path).value_or(distantPast())});
            }
            // With 120 in use, 119 older and 121 newer by modification date, 121 is spared and 119
            // is offered. Dates decide, not version names.
            const Version* newest = nullptr;
            for (const auto& version : recorded) {
                if (!newest || version.date > newest->date) newest = &version;
            }
            // An update staged beside the version in use is spared.
            const Version* spared = newest && newest->date > currentDate ? newest : nullptr;
            // The vector no longer grows, so the pointer into it is still valid and its address
            // identifies the spared entry.
            for (const auto& version : recorded) {
                if (&version == spared) continue;
                candidates.push_back({versions + "/" + version.name, row.name + ": old version " + version.name,
                                      CleanEvidence::of(CleanEvidence::Case::supersededByNewerVersion)});
            }
        }
    }
    return CleanDetectorSupport::findings(target_, candidates, context, false, stop);
}

}  // namespace vantry
