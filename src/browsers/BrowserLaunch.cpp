/*
 * Works out how to show an extension's page in its browser, without starting anything itself. A
 * browser id leads to candidate desktop ids, the first installed one gives a desktop entry, and
 * `plan` turns that entry's command and a page address into an executable with its arguments.
 * `appPath` uses the same lookup to find the entry's file and remembers the answer in a cache the
 * caller passes in.
 */
#include "browsers/BrowserLaunch.h"

#include "processes/DesktopAppInventory.h"

#include <cstdlib>
#include <map>

namespace vantry::BrowserLaunch {

std::optional<std::string> extensionsPageAddress(const DetectedBrowser& browser, const InstalledExtension& extension) {
    switch (browser.engine) {
        case BrowserEngine::gecko: return std::string("about:addons");
        case BrowserEngine::webkit: return std::nullopt;
        case BrowserEngine::chromium: break;
    }
    std::string scheme = "chrome";
    if (browser.id == "brave") scheme = "brave";
    if (browser.id == "microsoft-edge") scheme = "edge";
    if (browser.id == "vivaldi") scheme = "vivaldi";
    return scheme + "://extensions/?id=" + extension.extensionID;
}

std::vector<std::string> desktopIDs(const std::string& browserID) {
    static const std::map<std::string, std::vector<std::string>> ids{
        {"google-chrome", {"google-chrome", "com.google.Chrome"}},
        {"brave", {"brave-browser", "com.brave.Browser", "brave_brave"}},
        {"microsoft-edge", {"microsoft-edge", "com.microsoft.Edge"}},
        {"vivaldi", {"vivaldi-stable", "com.vivaldi.Vivaldi"}},
        {"chromium", {"chromium", "chromium-browser", "org.chromium.Chromium", "chromium_chromium"}},
        {"firefox", {"firefox-esr", "firefox", "org.mozilla.firefox", "firefox_firefox"}},
    };
    const auto found = ids.find(browserID);
    return found == ids.end() ? std::vector<std::string>{} : found->second;
}

std::optional<DesktopEntry> desktopEntry(const std::string& browserID, const DesktopApplications& applications) {
    // The order in `desktopIDs` is the preference: with both "firefox-esr" and "firefox"
    // installed, the first one is returned.
    for (const auto& id : desktopIDs(browserID)) {
        if (auto entry = applications.entry(id + ".desktop")) return entry;
    }
    return std::nullopt;
}

AppPaths& appPaths() {
    static AppPaths answers(64);
    return answers;
}

// The cache key is the bundle identifier while the lookup goes by `browser.id`, so both must
// belong to the same browser.
std::string appPath(const DetectedBrowser& browser, AppPaths& answers,
                    const std::function<const DesktopApplications&()>& applications) {
    const std::string& identifier = browser.bundleID;
    if (auto known = answers.value(identifier)) return *known;
    std::string path;
    if (identifier.find('.') != std::string::npos) {
        if (auto entry = desktopEntry(browser.id, applications())) path = entry->path;
    }
    // The value comes first and the key second; both are strings, so swapping them would still
    // compile. An empty path is stored too, which spares the next call another search.
    answers.insert(path, identifier);
    return path;
}

std::optional<Plan> plan(const DesktopEntry& entry, const std::string& address, const std::string& searchPath) {
    const std::vector<std::string> words = DesktopApplications::execArguments(entry.exec);
    if (words.empty()) return std::nullopt;
    const char* path = std::getenv("PATH");
    // An unset PATH makes `getenv` return null, which must not become a string, hence the inner
    // fallback to "".
    const std::string executable = DesktopAppInventory::findProgram(words.front(), searchPath.empty() ? (path ? path : "") : searchPath);
    if (executable.empty()) return std::nullopt;

    // The first argument stays as the entry wrote it, while `executable` holds the path that was
    // found.
    Plan plan{executable, {words.front()}};
    bool placed = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        // flatpak's markers around forwarded files.
        if (word == "@@" || word == "@@u" || word == "@@f") continue;
        if (word.size() == 2 && word[0] == '%') {
            // Only the first file or address code becomes the address; later ones and other codes
            // such as %i are dropped. "run app @@u %u @@" gives "run", "app" and the address.
            if (!placed && (word[1] == 'u' || word[1] == 'U' || word[1] == 'f' || word[1] == 'F')) {
                plan.arguments.push_back(address);
                placed = true;
            }
            continue;
        }
        std::string unescaped;
        for (std::size_t c = 0; c < word.size(); ++c) {
            // Skips the first of two percent signs so that one is kept: "a%%b" becomes "a%b".
            if (word[c] == '%' && c + 1 < word.size() && word[c + 1] == '%') ++c;
            unescaped.push_back(word[c]);
        }
        plan.arguments.push_back(std::move(unescaped));
    }
    if (!placed) plan.arguments.push_back(address);
    return plan;
}

}  // namespace vantry::BrowserLaunch
