#include "clean/AppRegistrationProbe.h"

#include "clean/DetectorFS.h"
#include "platform/DesktopApplications.h"
#include "platform/FileStatus.h"
#include "platform/PropertyList.h"
#include "platform/SystemRoot.h"

#include <cerrno>
#include <expected>

namespace vantry {

namespace {

enum class Search { found, notFound, cannotTell };

constexpr int kBundleDepth = 3;

bool isAbsence(int error) { return error == ENOENT || error == ENOTDIR; }

// The names in a folder: none when nothing is there (or no folder), an error
// when something is there that cannot be read.
std::expected<std::vector<std::string>, Search> namesIn(const std::string& folder) {
    auto status = FileStatus::read(folder, true);
    if (!status) {
        if (isAbsence(status.error())) return std::vector<std::string>{};
        return std::unexpected(Search::cannotTell);
    }
    if (!status->isDirectory()) return std::vector<std::string>{};
    auto names = DetectorFS::sortedContents(folder);
    if (!names) return std::unexpected(Search::cannotTell);
    return *names;
}

// A bundle's identifier decides; a bundle without an Info.plist carries none.
Search bundleMatches(const std::string& bundle, const std::string& bundleIdentifier) {
    const std::string infoPath = bundle + "/Contents/Info.plist";
    auto status = FileStatus::read(infoPath, true);
    if (!status) return isAbsence(status.error()) ? Search::notFound : Search::cannotTell;
    auto info = readPropertyListFile(infoPath);
    if (!info) return Search::cannotTell;
    const PropertyValue* identifier = info->find("CFBundleIdentifier");
    return identifier && identifier->asString() && *identifier->asString() == bundleIdentifier ? Search::found
                                                                                               : Search::notFound;
}

Search searchBundles(const std::string& folder, const std::string& bundleIdentifier, int depth) {
    auto names = namesIn(folder);
    if (!names) return names.error();
    Search result = Search::notFound;
    for (const auto& name : *names) {
        const std::string child = folder + "/" + name;
        auto status = FileStatus::read(child, true);
        if (!status || !status->isDirectory()) continue;
        Search found = Search::notFound;
        if (name.ends_with(".app")) {
            found = bundleMatches(child, bundleIdentifier);
        } else if (depth > 1) {
            found = searchBundles(child, bundleIdentifier, depth - 1);
        }
        if (found == Search::found) return Search::found;
        if (found == Search::cannotTell) result = Search::cannotTell;
    }
    return result;
}

}  // namespace

AppRegistrationProbe::Sources AppRegistrationProbe::Sources::current() {
    Sources sources;
    // A process started outside a login session still sees the apps that
    // flatpak and snapd installed.
    const auto desktop = DesktopApplications::Folders::current().withPackageExports();
    sources.dataFolders.push_back(desktop.dataHome);
    sources.dataFolders.insert(sources.dataFolders.end(), desktop.dataDirs.begin(), desktop.dataDirs.end());
    for (const char* folder : {"/Applications", "/System/Applications", "/System/Library/CoreServices"}) {
        sources.bundleFolders.push_back(SystemRoot::resolve(folder));
    }
    sources.bundleFolders.push_back(homeFolder() + "/Applications");
    return sources;
}

bool AppRegistrationProbe::isRegistered(const std::string& bundleIdentifier) const {
    // Each data folder is asked on its own: an entry the user hid in their
    // own folder still leaves the system's copy installed, and for leftovers
    // an installed copy anywhere is what counts.
    for (const auto& dataFolder : sources_.dataFolders) {
        // A folder that is there but cannot be listed could hold the entry.
        if (!namesIn(dataFolder + "/applications")) return true;
        DesktopApplications::Folders only;
        only.dataHome = dataFolder;
        if (DesktopApplications(only).entry(bundleIdentifier + ".desktop")) return true;
    }

    bool couldNotTell = false;
    for (const auto& folder : sources_.bundleFolders) {
        Search found = searchBundles(folder, bundleIdentifier, kBundleDepth);
        if (found == Search::found) return true;
        if (found == Search::cannotTell) couldNotTell = true;
    }
    return couldNotTell;
}

bool AppRegistrationProbe::workspaceKnowsApp(const std::string& bundleIdentifier) {
    return AppRegistrationProbe(Sources::current()).isRegistered(bundleIdentifier);
}

}  // namespace vantry
