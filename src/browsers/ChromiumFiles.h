#pragma once

#include "browsers/BrowserInventory.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Decoders of the Chromium-family files the inventory reads: Local State,
// (Secure) Preferences, an extension's manifest.json and a locale's
// messages.json. Each takes the bytes of one file; a missing key or one of
// the wrong type gives an absent value or an empty result, never a failure.

struct ChromiumProfileInfo {
    std::optional<std::string> displayName;
    std::optional<std::string> accountEmail;
    std::optional<std::string> accountFullName;
    friend bool operator==(const ChromiumProfileInfo&, const ChromiumProfileInfo&) = default;
};

struct ChromiumLocalState {
    std::map<std::string, ChromiumProfileInfo> profiles;  // by profile folder name
    std::optional<std::string> lastUsed;
};

struct ChromiumExtensionState {
    bool isEnabled = true;
    ExtensionInstallSource source = ExtensionInstallSource::unknown;
    friend bool operator==(const ChromiumExtensionState&, const ChromiumExtensionState&) = default;
};

using ChromiumSettings = std::map<std::string, ChromiumExtensionState>;

struct ChromiumManifest {
    std::string rawName;
    std::string version;
    std::optional<std::string> defaultLocale;
    std::optional<int> manifestVersion;
    std::vector<std::string> permissions;
    std::vector<std::string> hostPermissions;
    std::optional<std::string> iconRelativePath;  // as written in the manifest
    friend bool operator==(const ChromiumManifest&, const ChromiumManifest&) = default;
};

ChromiumLocalState decodeLocalState(std::string_view bytes);
// "extensions" → "settings": one state per object entry.
ChromiumSettings decodeChromiumPreferences(std::string_view bytes);
// One settings entry (a JSON object) → how it was installed.
ExtensionInstallSource chromiumInstallSource(const nlohmann::json& entry);
// Nothing when the bytes are not a JSON object.
std::optional<ChromiumManifest> decodeChromiumManifest(std::string_view bytes);
std::optional<std::string> manifestIconPath(const nlohmann::json& manifest);
// The path under the largest plain-integer size key.
std::optional<std::string> largestIcon(const nlohmann::json& sizes);
// A "__MSG_key__" name through the messages (exact key, else the key in
// lower case); anything else, or a failed lookup, is the raw name.
std::string resolveLocalizedName(const std::string& rawName, const std::optional<std::string>& messages);

// The string elements of an array under `key`, in order; others are dropped
// (the Firefox records read their arrays the same way).
std::vector<std::string> jsonStrings(const nlohmann::json& object, const char* key);

// JSON files larger than this count as unreadable.
inline constexpr std::size_t kBrowserJsonLimit = 64u * 1024 * 1024;

}  // namespace vantry
