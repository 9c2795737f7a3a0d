/*
 * Sorts a footprint item into a category from the text of its domain and whether it needs
 * privilege, and supplies the wording and symbol shown for each category. The classifier looks for
 * parts of words in a fixed order and the first hit decides, so moving a line can change results.
 * The three lookup functions are plain switches without a default, which lets a compiler warn when
 * a new category is not handled.
 */
#include "apps/FootprintSurfaceCategory.h"

#include "base/TextCase.h"

namespace vantry {

FootprintCategory classifyFootprintCategory(std::string_view domain, bool requiresPrivilege) {
    using enum FootprintCategory;
    const std::string text = lowercased(domain);
    // The domain has been lower-cased, so each part searched for must be written in lower case or
    // it can never match.
    auto has = [&](std::string_view part) { return text.find(part) != std::string::npos; };
    // Privilege matters only in the lines that read this flag; the others give the same category
    // either way.
    const bool p = requiresPrivilege;
    // Comes before the tests that read the privilege flag, so these folders count as saved data
    // even when privilege is needed.
    if (has("home folder") || has("library folder") || has("app data folder")) return appSupport;
    // Must stay ahead of the next test, because "group container" also contains "container" and
    // would otherwise be shown as the app's private folder.
    if (has("group container")) return sharedWithOthers;
    if (has("container")) return container;
    if (has("receipt")) return installReceipt;
    // "Launch Daemons" also contains "launch". Testing for "daemon" first makes it a system-wide
    // startup entry even without the privilege flag, where the later test would call it a
    // background item.
    if (has("daemon")) return launchDaemon;
    // Ahead of the general "helper" test for the same reason: a privileged helper is system-wide
    // whatever the flag says.
    if (has("privileged helper")) return launchDaemon;
    if (has("preference")) return p ? systemPreferences : preferences;
    if (has("application support")) return p ? system : appSupport;
    if (has("application scripts")) return p ? system : appSupport;
    // Wins over the web tests below, so a domain such as "WebKit caches" is temporary files, not
    // web data.
    if (has("cache")) return p ? system : caches;
    if (has("saved state")) return savedState;
    if (has("autosave")) return savedState;
    if (has("cookie") || has("http") || has("webkit")) return webData;
    if (has("log") || has("diagnostic") || has("crash")) return p ? system : logs;
    // The flag separates the two kinds: "Launch Agents" gives background items for a user's own
    // folder and system-wide startup entries where privilege is needed.
    if (has("launch") || has("login") || has("helper")) return p ? launchDaemon : backgroundItems;
    // Compares the whole text, not a part, so a longer domain that merely contains the word is not
    // taken for the app itself.
    if (text == "application") return appBundle;
    // Catches any text no test above knows. "Spotlight", the domain the hunt gives to indexed
    // copies, ends here: other files without privilege, system files with it.
    return p ? system : other;
}

std::string title(FootprintCategory category) {
    switch (category) {
        case FootprintCategory::appBundle: return "The app itself";
        case FootprintCategory::container: return "Its private folder";
        case FootprintCategory::appSupport: return "Its saved data";
        case FootprintCategory::caches: return "Temporary files";
        case FootprintCategory::preferences: return "Its settings";
        case FootprintCategory::savedState: return "Saved windows & drafts";
        case FootprintCategory::webData: return "Web data";
        case FootprintCategory::logs: return "Logs & crash reports";
        case FootprintCategory::backgroundItems: return "Startup entries";
        case FootprintCategory::sharedWithOthers: return "Shared with other apps";
        case FootprintCategory::systemPreferences: return "System-wide settings";
        case FootprintCategory::launchDaemon: return "System-wide startup entries";
        case FootprintCategory::installReceipt: return "Installer records";
        case FootprintCategory::system: return "System files";
        case FootprintCategory::other: return "Other files";
    }
    // Reached only by a value outside the enumerators; the caller then gets an empty string. The
    // two functions below end the same way.
    return {};
}

// Only the caches text depends on `departed`. Its usual promise that the app makes the files again
// would be untrue once the app is gone.
std::string explanation(FootprintCategory category, bool departed) {
    switch (category) {
        case FootprintCategory::appBundle: return "The app itself.";
        case FootprintCategory::container:
            return "What this app keeps to itself — your documents, the account you signed in with, and where you "
                   "were up to.";
        case FootprintCategory::appSupport:
            return "Data, accounts and settings the app made. Without them it starts over as if new.";
        case FootprintCategory::caches:
            return departed ? "Working files it made while you used it. The app is gone, so nothing will ever make "
                              "them again."
                            : "Working files the app makes again by itself. Nothing you saved is in here.";
        case FootprintCategory::preferences: return "Your settings for this app.";
        case FootprintCategory::savedState: return "Where its windows were, and anything you had not saved yet.";
        case FootprintCategory::webData: return "Cookies, sign-ins and saved pages — you would sign in again.";
        case FootprintCategory::logs:
            return "Notes the app kept about what it was doing, and reports from times it stopped. Nothing you made.";
        case FootprintCategory::backgroundItems:
            return "Small pieces this app installed to start itself, or to keep working while you were elsewhere.";
        case FootprintCategory::sharedWithOthers:
            // Warns about an effect beyond this app, since the group folder may still be in use by
            // the maker's other apps.
            return "Data this maker shares between its apps — moving it affects their other apps you still have.";
        case FootprintCategory::systemPreferences:
            return "This app's settings, kept where every account on this computer can see them. Deleting them resets "
                   "it for everyone who uses this computer.";
        case FootprintCategory::launchDaemon:
            return "Pieces this app installed to run for every account on this computer, without anyone opening it.";
        case FootprintCategory::installReceipt:
            return "The installer's note that this app was put here. The system reads it to know what the installer left "
                   "behind.";
        case FootprintCategory::system:
            return "Kept in folders the system protects, where only an administrator can delete them.";
        case FootprintCategory::other: return "Other files that belong to this app.";
    }
    return {};
}

// The names follow Apple's SF Symbols. The system-wide categories use a variant of the symbol of
// their per-user partner, such as "gearshape.2.fill" beside "gearshape.fill" and
// "bolt.shield.fill" beside "bolt.fill".
std::string symbolName(FootprintCategory category) {
    switch (category) {
        case FootprintCategory::appBundle: return "app.fill";
        case FootprintCategory::container: return "shippingbox.fill";
        case FootprintCategory::appSupport: return "folder.fill";
        case FootprintCategory::caches: return "arrow.clockwise";
        case FootprintCategory::preferences: return "gearshape.fill";
        case FootprintCategory::savedState: return "macwindow";
        case FootprintCategory::webData: return "globe";
        case FootprintCategory::logs: return "doc.text";
        case FootprintCategory::backgroundItems: return "bolt.fill";
        case FootprintCategory::sharedWithOthers: return "person.2.fill";
        case FootprintCategory::systemPreferences: return "gearshape.2.fill";
        case FootprintCategory::launchDaemon: return "bolt.shield.fill";
        case FootprintCategory::installReceipt: return "doc.plaintext.fill";
        case FootprintCategory::system: return "lock.fill";
        case FootprintCategory::other: return "doc";
    }
    return {};
}

}  // namespace vantry
