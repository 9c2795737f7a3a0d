/*
 * Holds the browser tables that tie a browser's names to its folders, and the mappings from a
 * family to its cache target and its profile cache folders. A caller asks signatures() for a
 * target, which compares that target with the one each row's family maps to, so a row needs no
 * target of its own. The bundle identifier also serves as the key for finding a browser's Linux
 * folders in the place table, so it must be the same in both.
 */
#include "clean/CleanBrowserSignatures.h"

#include "platform/PlaceFitness.h"

namespace vantry {

CleanTarget target(BrowserFamily family) {
    switch (family) {
        case BrowserFamily::safari: return CleanTarget::safariCache;
        case BrowserFamily::chromium: return CleanTarget::chromeFamilyCaches;
        case BrowserFamily::firefox: return CleanTarget::firefoxCache;
    }
    // Reached only by a value outside the enumerators; leaving out a default case lets the
    // compiler warn when a new family is not handled.
    return CleanTarget::safariCache;
}

const std::vector<std::string>& profileCacheFolders(BrowserFamily family) {
    // A static empty list, since the function returns a reference that must outlive the call.
    // Safari gets it, which tells the detector to stop at the whole cache folders.
    static const std::vector<std::string> none;
    switch (family) {
        case BrowserFamily::safari: return none;
        case BrowserFamily::chromium: return chromiumProfileCacheFolders();
        case BrowserFamily::firefox: return firefoxProfileCacheFolders();
    }
    return none;
}

// Repeats are kept: Google Chrome gives seven names, only four of them distinct, because its
// desktop ids and executables overlap and one id equals the bundle identifier.
std::vector<std::string> BrowserSignature::runningNames() const {
    std::vector<std::string> names{bundleID};
    names.insert(names.end(), linuxDesktopIDs.begin(), linuxDesktopIDs.end());
    names.insert(names.end(), linuxExecutables.begin(), linuxExecutables.end());
    return names;
}

// The Linux names are the desktop ids of the distribution and flatpak
// packages and the executables a running copy shows (the launcher scripts
// and the programs they start).
const std::vector<BrowserSignature>& CleanBrowserSignatures::all() {
    using enum BrowserFamily;
    // Rows are filled by position: name, bundle identifier, family, cache roots, profile roots,
    // desktop ids, executables. The last four share one type, so lists in the wrong order still
    // compile and would, for example, offer a profile root as a whole cache folder.
    static const std::vector<BrowserSignature> rows{
        {"Safari", "com.apple.Safari", safari, {"Library/Caches/com.apple.Safari"}, {}, {}, {}},
        {"Google Chrome",
         "com.google.Chrome",
         chromium,
         {"Library/Caches/Google/Chrome"},
         {"Library/Application Support/Google/Chrome"},
         {"google-chrome", "google-chrome-stable", "com.google.Chrome"},
         {"google-chrome", "google-chrome-stable", "chrome"}},
        {"Microsoft Edge",
         "com.microsoft.edgemac",
         chromium,
         {"Library/Caches/com.microsoft.edgemac"},
         {"Library/Application Support/Microsoft Edge"},
         {"microsoft-edge", "com.microsoft.Edge"},
         {"microsoft-edge", "microsoft-edge-stable", "msedge"}},
        {"Arc",
         "company.thebrowser.Browser",
         chromium,
         {"Library/Caches/company.thebrowser.Browser"},
         {"Library/Application Support/Arc", "Library/Application Support/Arc/User Data"},
         {},
         {}},
        {"Brave",
         "com.brave.Browser",
         chromium,
         {"Library/Caches/BraveSoftware/Brave-Browser"},
         {"Library/Application Support/BraveSoftware/Brave-Browser"},
         {"brave-browser", "com.brave.Browser"},
         {"brave-browser", "brave-browser-stable", "brave"}},
        {"Opera",
         "com.operasoftware.Opera",
         chromium,
         {"Library/Caches/com.operasoftware.Opera"},
         {"Library/Application Support/com.operasoftware.Opera"},
         {"opera", "com.opera.Opera"},
         {"opera"}},
        {"Vivaldi",
         "com.vivaldi.Vivaldi",
         chromium,
         {"Library/Caches/com.vivaldi.Vivaldi"},
         {"Library/Application Support/Vivaldi"},
         {"vivaldi", "vivaldi-stable", "com.vivaldi.Vivaldi"},
         {"vivaldi", "vivaldi-stable", "vivaldi-bin"}},
        {"Firefox",
         "org.mozilla.firefox",
         firefox,
         {"Library/Caches/Firefox"},
         {"Library/Application Support/Firefox/Profiles"},
         {"firefox", "firefox-esr", "org.mozilla.firefox"},
         {"firefox", "firefox-esr", "firefox-bin"}},
    };
    return rows;
}

const std::vector<BrowserSignature>& CleanBrowserSignatures::linuxOnly() {
    // Both root lists are empty, so this browser's paths come only from the place table, looked up
    // by its bundle identifier.
    static const std::vector<BrowserSignature> rows{
        {"Chromium",
         "org.chromium.Chromium",
         BrowserFamily::chromium,
         {},
         {},
         {"chromium", "chromium-browser", "org.chromium.Chromium"},
         {"chromium", "chromium-browser"}},
    };
    return rows;
}

// Returns copies, so callers may change them without touching the tables. The Chromium target gets
// six rows from the first table and one from the second; a target no family maps to gets an empty
// list.
std::vector<BrowserSignature> CleanBrowserSignatures::signatures(CleanTarget cacheTarget) {
    std::vector<BrowserSignature> rows;
    for (const auto* table : {&all(), &linuxOnly()}) {
        for (const auto& row : *table) {
            if (target(row.family) == cacheTarget) rows.push_back(row);
        }
    }
    return rows;
}

const std::vector<ChromiumFrameworkSignature>& CleanBrowserUpdaterSignatures::all() {
    // All four fields are strings filled by position, so the compiler does not notice two that are
    // swapped.
    static const std::vector<ChromiumFrameworkSignature> rows{
        {"Google Chrome", "com.google.Chrome", "Google Chrome.app", "Google Chrome Framework.framework"},
        {"Microsoft Edge", "com.microsoft.edgemac", "Microsoft Edge.app", "Microsoft Edge Framework.framework"},
        {"Brave", "com.brave.Browser", "Brave Browser.app", "Brave Browser Framework.framework"},
    };
    return rows;
}

}  // namespace vantry
