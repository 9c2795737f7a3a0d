#pragma once

#include "base/RawEnum.h"
#include "removal/CleanTarget.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

enum class BrowserFamily { safari, chromium, firefox };

template <>
struct RawNames<BrowserFamily> {
    static constexpr std::array names{"safari", "chromium", "firefox"};
};

// The cache target of a family's browsers.
CleanTarget target(BrowserFamily family);
// The cache folders looked for in each profile of a family's browsers.
const std::vector<std::string>& profileCacheFolders(BrowserFamily family);

// One supported browser: where its caches and profiles lie in the home
// folder, and the names it runs under on Linux (its desktop ids and
// executables), any of which running means the browser runs.
struct BrowserSignature {
    std::string name;
    std::string bundleID;
    BrowserFamily family = BrowserFamily::chromium;
    std::vector<std::string> cacheRoots;    // home-relative, each a whole cache folder
    std::vector<std::string> profileRoots;  // home-relative, each holding profiles
    std::vector<std::string> linuxDesktopIDs;
    std::vector<std::string> linuxExecutables;

    // Every name a running copy may go by: the bundle identifier first.
    std::vector<std::string> runningNames() const;

    friend bool operator==(const BrowserSignature&, const BrowserSignature&) = default;
};

namespace CleanBrowserSignatures {

inline constexpr std::string_view serviceWorkerFolder = "Service Worker";

// The eight macOS rows: Safari, Google Chrome, Microsoft Edge, Arc, Brave,
// Opera, Vivaldi, Firefox.
const std::vector<BrowserSignature>& all();
// Browsers only Linux has a row for: Chromium.
const std::vector<BrowserSignature>& linuxOnly();

// The rows of a cache target, in table order, the Linux-only ones after.
std::vector<BrowserSignature> signatures(CleanTarget target);

}  // namespace CleanBrowserSignatures

// A Chromium browser whose app bundle keeps superseded framework versions.
struct ChromiumFrameworkSignature {
    std::string name;
    std::string bundleID;
    std::string appBundleName;
    std::string frameworkName;

    friend bool operator==(const ChromiumFrameworkSignature&, const ChromiumFrameworkSignature&) = default;
};

namespace CleanBrowserUpdaterSignatures {

inline constexpr std::string_view currentVersionLink = "Current";

// Google Chrome, Microsoft Edge, Brave.
const std::vector<ChromiumFrameworkSignature>& all();

}  // namespace CleanBrowserUpdaterSignatures

}  // namespace vantry
