#pragma once

#include "base/Dates.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// What one browser scan found: the browsers read with their profiles and
// extensions, those whose folder could not be listed, and whether the whole
// scan was refused. Plain values, built off the main thread and handed over
// whole; nothing here is stored.

enum class BrowserEngine { chromium, gecko, webkit };

std::string_view rawValue(BrowserEngine engine);
// Exact raw values only ("gecko", never "Gecko").
std::optional<BrowserEngine> browserEngine(std::string_view raw);

enum class ExtensionInstallSource { store, sideloaded, policy, bundledDefault, unknown };

std::string_view rawValue(ExtensionInstallSource source);
std::optional<ExtensionInstallSource> extensionInstallSource(std::string_view raw);

// One row of the catalogue of browsers looked for.
struct BrowserDescriptor {
    std::string id;
    std::string name;
    std::string bundleID;
    BrowserEngine engine = BrowserEngine::chromium;
    std::string supportSubpath;  // below Application Support; may hold "/"

    friend bool operator==(const BrowserDescriptor&, const BrowserDescriptor&) = default;
};

struct BrowserProfile {
    std::string directoryName;  // the identity within one browser
    std::string displayName;
    std::optional<std::string> accountEmail;
    std::optional<std::string> accountFullName;
    bool isActive = false;
    std::optional<Date> lastActiveAt;
    std::optional<int> extensionCount;  // none: not every record could be read
    // The extensions read and listed for it, whether or not every record
    // could be read: never "unknown" beside extensions that are listed.
    int extensionsListed = 0;

    const std::string& id() const { return directoryName; }

    friend bool operator==(const BrowserProfile&, const BrowserProfile&) = default;
};

struct InstalledExtension {
    std::string extensionID;
    std::string name;
    std::string version;
    std::optional<bool> isEnabled;
    std::vector<std::string> permissions;
    std::vector<std::string> hostPermissions;
    ExtensionInstallSource installSource = ExtensionInstallSource::unknown;
    std::optional<int> manifestVersion;
    std::string profileName;  // its profile's directoryName
    std::optional<std::int64_t> sizeOnDisk;
    std::optional<std::string> folderPath;
    std::optional<std::string> iconPath;
    std::optional<Date> updatedAt;
    // The browser that holds it; part of the identity, so the same extension
    // in equally named profiles of two browsers is never taken for one.
    std::string browserID;

    // browserID, "/", profileName, "/", extensionID.
    std::string id() const;

    friend bool operator==(const InstalledExtension&, const InstalledExtension&) = default;
};

struct DetectedBrowser {
    std::string id;
    std::string name;
    std::string bundleID;
    BrowserEngine engine = BrowserEngine::chromium;
    std::vector<BrowserProfile> profiles;
    // Profile by profile; an extension of two profiles is listed twice.
    std::vector<InstalledExtension> extensions;

    friend bool operator==(const DetectedBrowser&, const DetectedBrowser&) = default;
};

struct UnreadableBrowser {
    std::string id;
    std::string name;
    std::string bundleID;

    friend bool operator==(const UnreadableBrowser&, const UnreadableBrowser&) = default;
};

struct BrowserInventory {
    std::vector<DetectedBrowser> browsers;  // catalogue order, each with a profile or an extension
    std::vector<UnreadableBrowser> unreadable;
    bool accessRefused = false;  // then both lists are empty

    static const BrowserInventory& refused();

    friend bool operator==(const BrowserInventory&, const BrowserInventory&) = default;
};

// The number of extensions of every browser together (an extension of two
// profiles counts twice).
std::int64_t extensionTotal(const std::vector<DetectedBrowser>& browsers);

}  // namespace vantry
