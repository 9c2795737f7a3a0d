/*
 * Turns a catalogue of browsers into one inventory by reading the data folders each may have on
 * disk. `standard` wires the scanner to the user's home and the place table, `roots` lists a row's
 * candidate folders, and `scan` hands each existing folder to the reader that fits its engine and
 * layout. Results from several folders of one browser are folded together by `mergeRoot`, so a
 * catalogue row yields at most one entry, either among the browsers or among the unreadable ones.
 */
#include "browsers/BrowserInventoryScanner.h"

#include "browsers/BrowserFolders.h"
#include "browsers/GeckoBrowserReader.h"
#include "files/ScanScope.h"
#include "platform/Places.h"

#include <set>

namespace vantry {

namespace {

// A profile folder name that an earlier root of the same browser already
// gave is told apart by its whole path, so no two profiles share an identity.
void mergeRoot(DetectedBrowser& into, DetectedBrowser&& read, const std::string& root) {
    // Filled before the loop below adds to `into`, so names are compared with earlier roots only,
    // not with other profiles of the same read.
    std::set<std::string> taken;
    for (const auto& profile : into.profiles) taken.insert(profile.directoryName);
    // Keeps the old folder names, because the extensions still point at their profile by that name
    // and have to follow the rename. With root "/r/chromium", a second "Default" becomes
    // "/r/chromium/Default", and so does the `profileName` of its extensions.
    std::set<std::string> renamed;
    for (auto& profile : read.profiles) {
        if (taken.contains(profile.directoryName)) {
            renamed.insert(profile.directoryName);
            profile.directoryName = root + "/" + profile.directoryName;
        }
        into.profiles.push_back(std::move(profile));
    }
    for (auto& extension : read.extensions) {
        if (renamed.contains(extension.profileName)) extension.profileName = root + "/" + extension.profileName;
        into.extensions.push_back(std::move(extension));
    }
}

}  // namespace

BrowserInventoryScanner::BrowserInventoryScanner(std::string appSupportRoot, std::vector<BrowserDescriptor> catalog,
                                                 ChromiumSettingsParser parseSettings, std::string home,
                                                 LinuxRoots linuxRoots)
    : appSupportRoot_(std::move(appSupportRoot)),
      catalog_(std::move(catalog)),
      parseSettings_(std::move(parseSettings)),
      home_(std::move(home)),
      linuxRoots_(std::move(linuxRoots)) {}

const std::vector<BrowserDescriptor>& BrowserInventoryScanner::defaultCatalog() {
    // Built once on first use and then kept for the process, so the returned reference stays
    // valid.
    static const std::vector<BrowserDescriptor> catalog{
        {"google-chrome", "Google Chrome", "com.google.Chrome", BrowserEngine::chromium, "Google/Chrome"},
        {"brave", "Brave", "com.brave.Browser", BrowserEngine::chromium, "BraveSoftware/Brave-Browser"},
        {"microsoft-edge", "Microsoft Edge", "com.microsoft.edgemac", BrowserEngine::chromium, "Microsoft Edge"},
        {"vivaldi", "Vivaldi", "com.vivaldi.Vivaldi", BrowserEngine::chromium, "Vivaldi"},
        {"chromium", "Chromium", "org.chromium.Chromium", BrowserEngine::chromium, "Chromium"},
        {"firefox", "Firefox", "org.mozilla.firefox", BrowserEngine::gecko, "Firefox"},
    };
    return catalog;
}

std::vector<BrowserRoot> BrowserInventoryScanner::placesRoots(const Places& places,
                                                              const BrowserDescriptor& descriptor) {
    std::vector<BrowserRoot> roots;
    const auto folders = places.browser(descriptor.bundleID);
    if (!folders) return roots;
    for (const auto& path : folders->profileRoots) {
        // The engine alone decides the layout flag: a gecko path from the place table is read
        // through profiles.ini, whereas the Application Support folder added in `roots` never is.
        roots.push_back({path, descriptor.engine == BrowserEngine::gecko});
    }
    return roots;
}

// The last lambda holds `places` by reference, so that object must outlive this scanner and its
// copies. The home folder is asked for once, here, and a later change of it isn't noticed.
BrowserInventoryScanner BrowserInventoryScanner::standard(const Places& places) {
    const std::string home = places.home();
    return BrowserInventoryScanner(
        home + "/Library/Application Support", defaultCatalog(),
        [](std::string_view bytes) { return decodeChromiumPreferences(bytes); }, home,
        [&places](const BrowserDescriptor& descriptor) { return placesRoots(places, descriptor); });
}

std::vector<BrowserRoot> BrowserInventoryScanner::roots(const BrowserDescriptor& descriptor) const {
    // This first root is listed whether or not it exists; `scan` does the check on disk.
    std::vector<BrowserRoot> roots{{appSupportRoot_ + "/" + descriptor.supportSubpath, false}};
    if (linuxRoots_) {
        for (auto& root : linuxRoots_(descriptor)) {
            bool repeated = false;
            // Only the path is compared, as plain text. When two roots share a path the earlier
            // one stays, together with its layout flag.
            for (const auto& known : roots) repeated = repeated || known.path == root.path;
            if (!repeated) roots.push_back(std::move(root));
        }
    }
    return roots;
}

BrowserInventory BrowserInventoryScanner::scan(bool readsOtherAppData) const {
    // Has to come before any folder is looked at: without permission, even the check whether a
    // browser's folder exists must not happen.
    if (!readsOtherAppData && ScanScope::isOtherAppData(appSupportRoot_, home_)) return BrowserInventory::refused();
    BrowserInventory inventory;
    for (const auto& descriptor : catalog_) {
        if (descriptor.engine == BrowserEngine::webkit) continue;
        std::optional<DetectedBrowser> merged;
        bool unreadable = false;
        for (const auto& root : roots(descriptor)) {
            // A missing folder means the browser isn't kept there, which is different from
            // unreadable, so it leaves no trace in the result.
            if (!BrowserFolders::isFolder(root.path)) continue;
            BrowserOutcome outcome;
            if (descriptor.engine == BrowserEngine::chromium) {
                outcome = ChromiumBrowserReader::readBrowser(descriptor, root.path, parseSettings_);
            } else if (root.profilesIniLayout) {
                outcome = GeckoBrowserReader::readProfilesFolder(descriptor, root.path);
            } else {
                outcome = GeckoBrowserReader::readBrowser(descriptor, root.path);
            }
            // One failed root doesn't end the row, since another copy of the browser may still be
            // readable. The flag counts only if nothing gets merged.
            if (outcome.isUnreadable()) {
                unreadable = true;
                continue;
            }
            // An empty read neither lists the browser nor clears `unreadable`. With one empty root
            // and one unreadable root, the row ends up as unreadable.
            if (outcome.browser->profiles.empty() && outcome.browser->extensions.empty()) continue;
            if (!merged) {
                // The first root with content supplies the browser itself and keeps its profile
                // names unchanged; later roots add only profiles and extensions to it.
                merged = std::move(outcome.browser);
            } else {
                mergeRoot(*merged, std::move(*outcome.browser), root.path);
            }
        }
        // A browser read from any of its roots is never also unreadable.
        if (merged) {
            inventory.browsers.push_back(std::move(*merged));
        } else if (unreadable) {
            inventory.unreadable.push_back({descriptor.id, descriptor.name, descriptor.bundleID});
        }
    }
    return inventory;
}

}  // namespace vantry
