#pragma once

#include "browsers/BrowserInventory.h"
#include "browsers/ChromiumFiles.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantry {

// Decides each Chromium extension's on/off state and install source from
// the bytes of a preferences file.
using ChromiumSettingsParser = std::function<ChromiumSettings(std::string_view bytes)>;

// What reading one browser folder yields: the browser, or that the folder
// could not be listed.
struct BrowserOutcome {
    std::optional<DetectedBrowser> browser;  // nothing: unreadable

    static BrowserOutcome read(DetectedBrowser browser) { return {std::move(browser)}; }
    static BrowserOutcome unreadable() { return {}; }
    bool isUnreadable() const { return !browser.has_value(); }
};

// Reads one Chromium-family data folder: the profile folders (those holding
// "Preferences" or "Secure Preferences"), their names and accounts from
// "Local State", and each profile's extensions from Extensions/<id>/<version>.
// Read only; an unreadable file inside shows as missing values.
namespace ChromiumBrowserReader {

BrowserOutcome readBrowser(const BrowserDescriptor& descriptor, const std::string& folder,
                           const ChromiumSettingsParser& parseSettings);

// Profile folder names, sorted in plain string order; nothing when the
// folder cannot be listed.
std::optional<std::vector<std::string>> profileFolders(const std::string& folder);

struct ProfileExtensions {
    std::vector<InstalledExtension> extensions;
    bool complete = true;
};
ProfileExtensions readProfileExtensions(const std::string& profileFolder, const std::string& profileName,
                                        const ChromiumSettingsParser& parseSettings);

// The version folder holding "manifest.json" that sorts last numerically.
std::optional<std::string> newestVersionFolder(const std::vector<std::string>& versionFolders);

std::optional<InstalledExtension> readExtension(const std::string& extensionID, const std::string& versionFolder,
                                                const std::string& profileName, const ChromiumSettings& settings);

// Exactly 32 letters from "a" to "p".
bool isExtensionID(std::string_view name);

}  // namespace ChromiumBrowserReader

}  // namespace vantry
