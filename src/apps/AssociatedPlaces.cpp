#include "apps/AssociatedPlaces.h"

#include "base/TextCase.h"
#include "platform/PathResolution.h"
#include "files/ScanScope.h"
#include "model/CodePoints.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>

namespace vantry::AppsScanner {

namespace {

std::string replacingSpaces(const std::string& text, std::string_view with) {
    std::string result;
    for (char c : text) {
        if (c == ' ') {
            result.append(with);
        } else {
            result.push_back(c);
        }
    }
    return result;
}

// Names come from files anyone may write (a desktop entry's Name=, Exec=,
// an Info.plist's identifier): one that is not a single folder name ("..",
// "a/b") would name a place outside the folder it is joined to.
bool isOneName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

// The name forms places are named after, each once, none shorter than two
// characters.
std::vector<std::string> nameForms(const AppNames& app) {
    std::vector<std::string> forms;
    for (std::string form : {app.name, lowercased(app.name), replacingSpaces(app.name, ""),
                             replacingSpaces(app.name, "-"), replacingSpaces(app.name, "_"), app.executableName}) {
        if (characterCount(form) < 2 || !isOneName(form)) continue;
        if (std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(std::move(form));
    }
    return forms;
}

bool exists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

}  // namespace

std::vector<std::string> listDirectory(const std::string& folder, bool readsOtherAppData, const std::string& home) {
    if (!readsOtherAppData && ScanScope::isOtherAppData(folder, home)) return {};
    return listFolderNames(folder);
}

LibraryListings libraryListings(bool readsOtherAppData, const std::string& home) {
    const std::string library = home + "/Library";
    return {listDirectory(library + "/Preferences/ByHost", readsOtherAppData, home),
            listDirectory(library + "/Group Containers", readsOtherAppData, home)};
}

std::vector<std::string> associatedPaths(const AppNames& app, const std::optional<LibraryListings>& listings,
                                         bool readsOtherAppData, const AppPlaceRoots& roots) {
    const std::string library = roots.home + "/Library";
    const LibraryListings lists = listings ? *listings : libraryListings(readsOtherAppData, roots.home);
    const bool hasIdentifier =
        app.bundleId && app.bundleId->find('.') != std::string::npos && isOneName(*app.bundleId);
    const std::vector<std::string> forms = nameForms(app);

    std::vector<std::string> candidates;
    if (hasIdentifier) {
        const std::string& id = *app.bundleId;
        for (const std::string& tail :
             {"/Application Support/" + id, "/Caches/" + id, "/Caches/" + id + ".ShipIt",
              "/Preferences/" + id + ".plist", "/Containers/" + id, "/Saved Application State/" + id + ".savedState",
              "/HTTPStorages/" + id, "/HTTPStorages/" + id + ".binarycookies", "/WebKit/" + id,
              "/Cookies/" + id + ".binarycookies", "/Logs/" + id, "/LaunchAgents/" + id + ".plist",
              "/Application Scripts/" + id, "/SyncedPreferences/" + id + ".plist", "/Autosave Information/" + id}) {
            candidates.push_back(library + tail);
        }
        for (const auto& name : lists.byHost) {
            if (name.starts_with(id + ".")) candidates.push_back(library + "/Preferences/ByHost/" + name);
        }
        for (const auto& name : lists.groupContainers) {
            if (name.find(id) != std::string::npos) candidates.push_back(library + "/Group Containers/" + name);
        }
    }
    for (const auto& form : forms) {
        for (const std::string& tail :
             {"/Application Support/" + form, "/Caches/" + form, "/Logs/" + form, "/Preferences/" + form + ".plist",
              "/Saved Application State/" + form + ".savedState"}) {
            candidates.push_back(library + tail);
        }
    }

    // The Linux counterparts, where a folder is named by the identifier or a
    // name form.
    std::vector<std::string> keys;
    if (hasIdentifier) keys.push_back(*app.bundleId);
    keys.insert(keys.end(), forms.begin(), forms.end());
    for (const auto* group :
         {&roots.applicationSupport, &roots.caches, &roots.preferences, &roots.containers, &roots.logs}) {
        for (const auto& root : *group) {
            for (const auto& key : keys) candidates.push_back(root + "/" + key);
        }
    }
    if (hasIdentifier) {
        for (const auto& root : roots.autostart) candidates.push_back(root + "/" + *app.bundleId + ".desktop");
        for (const auto& root : roots.userUnits) candidates.push_back(root + "/" + *app.bundleId + ".service");
    }

    std::vector<std::string> accepted;
    std::set<std::string> seen;
    for (auto& candidate : candidates) {
        if (!readsOtherAppData && ScanScope::isOtherAppData(candidate, roots.home)) continue;
        if (!exists(candidate)) continue;
        if (roots.isStructural(candidate)) continue;
        if (!seen.insert(candidate).second) continue;
        accepted.push_back(std::move(candidate));
    }
    return accepted;
}

}  // namespace vantry::AppsScanner
