/*
 * Decodes the bytes of Chromium's JSON files into plain structs, without touching the disk. Each
 * decoder parses through parsed(), checks that the root is an object, and tests the type of a
 * value before reading it, because nlohmann's get throws on a type mismatch. The preferences
 * decoder passes each entry to chromiumInstallSource, and the manifest decoder gets its icon
 * through manifestIconPath and largestIcon. A manifest's name may be only a placeholder, which
 * resolveLocalizedName replaces in a separate step once the caller has loaded a messages file.
 */
#include "browsers/ChromiumFiles.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdint>

namespace vantry {

namespace {

using nlohmann::json;

// The last argument turns exceptions off. Malformed input gives a discarded value, for which
// is_object() is false, so the callers' root check covers syntax errors as well.
json parsed(std::string_view bytes) { return json::parse(bytes.begin(), bytes.end(), nullptr, false); }

// An empty string counts as blank too, since the search finds nothing and returns npos.
bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

std::optional<std::string> nonBlankString(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    std::string text = found->get<std::string>();
    // Blank text is treated like a missing key, which lets callers fall back to another source.
    // Text that passes is returned untrimmed.
    if (isBlank(text)) return std::nullopt;
    return text;
}

bool isTrue(const json& object, const char* key) {
    const auto found = object.find(key);
    // Only a JSON true counts; the number 1 or the string "true" does not.
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

// An optional sign, then digits only.
std::optional<long long> plainInteger(const std::string& key) {
    std::size_t start = (!key.empty() && (key[0] == '+' || key[0] == '-')) ? 1 : 0;
    // Catches the empty key and a lone sign, which the digit loop would let through to stoll.
    if (start == key.size()) return std::nullopt;
    for (std::size_t i = start; i < key.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(key[i]))) return std::nullopt;
    }
    // Eighteen digits always fit a long long, so stoll below cannot throw for range.
    if (key.size() - start > 18) return std::nullopt;  // beyond any icon size
    return std::stoll(key);
}

}  // namespace

std::vector<std::string> jsonStrings(const json& object, const char* key) {
    std::vector<std::string> result;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_array()) return result;
    for (const auto& element : *found) {
        if (element.is_string()) result.push_back(element.get<std::string>());
    }
    return result;
}

ChromiumLocalState decodeLocalState(std::string_view bytes) {
    ChromiumLocalState state;
    const json root = parsed(bytes);
    if (!root.is_object()) return state;
    const auto profile = root.find("profile");
    if (profile == root.end() || !profile->is_object()) return state;
    // Read before the info_cache check, so the last used profile survives a file that has no
    // cache.
    if (const auto lastUsed = profile->find("last_used"); lastUsed != profile->end() && lastUsed->is_string()) {
        std::string name = lastUsed->get<std::string>();
        if (!name.empty()) state.lastUsed = std::move(name);
    }
    const auto cache = profile->find("info_cache");
    if (cache == profile->end() || !cache->is_object()) return state;
    for (const auto& [folder, entry] : cache->items()) {
        if (!entry.is_object()) continue;
        ChromiumProfileInfo info;
        info.displayName = nonBlankString(entry, "name");
        info.accountEmail = nonBlankString(entry, "user_name");
        info.accountFullName = nonBlankString(entry, "gaia_name");
        // The given name stands in only when the full name is missing or blank.
        if (!info.accountFullName) info.accountFullName = nonBlankString(entry, "gaia_given_name");
        state.profiles.emplace(folder, std::move(info));
    }
    return state;
}

ExtensionInstallSource chromiumInstallSource(const json& entry) {
    if (!entry.is_object()) return ExtensionInstallSource::unknown;
    // The flags outrank the location number: an entry with from_webstore true and location 4 is
    // store, not sideloaded.
    if (isTrue(entry, "from_webstore")) return ExtensionInstallSource::store;
    if (isTrue(entry, "was_installed_by_default")) return ExtensionInstallSource::bundledDefault;
    if (isTrue(entry, "was_installed_by_oem")) return ExtensionInstallSource::bundledDefault;
    const auto location = entry.find("location");
    if (location != entry.end() && location->is_number_integer()) {
        switch (location->get<long long>()) {
            case 4:
            case 5:
            case 7: return ExtensionInstallSource::sideloaded;
            case 10: return ExtensionInstallSource::policy;
            default: return ExtensionInstallSource::unknown;
        }
    }
    return ExtensionInstallSource::unknown;
}

ChromiumSettings decodeChromiumPreferences(std::string_view bytes) {
    ChromiumSettings settings;
    const json root = parsed(bytes);
    if (!root.is_object()) return settings;
    const auto extensions = root.find("extensions");
    if (extensions == root.end() || !extensions->is_object()) return settings;
    const auto entries = extensions->find("settings");
    if (entries == extensions->end() || !entries->is_object()) return settings;
    for (const auto& [id, entry] : entries->items()) {
        if (!entry.is_object()) continue;
        ChromiumExtensionState state;
        const auto value = entry.find("state");
        // Only an integer changes the default of enabled: 1 keeps it on and any other integer,
        // such as 0, turns it off. A missing or non-integer state leaves the extension enabled.
        if (value != entry.end() && value->is_number_integer()) state.isEnabled = value->get<long long>() == 1;
        state.source = chromiumInstallSource(entry);
        settings.emplace(id, state);
    }
    return settings;
}

std::optional<std::string> largestIcon(const json& sizes) {
    if (!sizes.is_object()) return std::nullopt;
    std::optional<long long> best;
    std::optional<std::string> path;
    for (const auto& [key, value] : sizes.items()) {
        if (!value.is_string()) continue;
        const auto size = plainInteger(key);
        if (!size) continue;
        // Sizes are compared as numbers, since as text "48" would sort after "128". With keys
        // "16", "48" and "128" the path under "128" is returned. Non-string values were skipped
        // above, so they cannot win and leave no path.
        if (!best || *size > *best) {
            best = size;
            path = value.get<std::string>();
        }
    }
    return path;
}

std::optional<std::string> manifestIconPath(const json& manifest) {
    if (!manifest.is_object()) return std::nullopt;
    if (const auto icons = manifest.find("icons"); icons != manifest.end() && icons->is_object()) {
        // An icons object with no usable entry falls through to the toolbar keys instead of ending
        // the search.
        if (auto path = largestIcon(*icons)) return path;
    }
    for (const char* key : {"action", "browser_action", "page_action"}) {
        const auto action = manifest.find(key);
        if (action == manifest.end() || !action->is_object()) continue;
        const auto icon = action->find("default_icon");
        if (icon == action->end()) continue;
        // default_icon may be a single path or a map of sizes. A string is taken as it stands; a
        // map without a usable size moves on to the next key.
        if (icon->is_string()) return icon->get<std::string>();
        if (icon->is_object()) {
            if (auto path = largestIcon(*icon)) return path;
        }
    }
    return std::nullopt;
}

std::optional<ChromiumManifest> decodeChromiumManifest(std::string_view bytes) {
    const json root = parsed(bytes);
    // The only failure of this decoder. Missing or mistyped fields keep their defaults, so an
    // object without "name" still gives a manifest with an empty rawName.
    if (!root.is_object()) return std::nullopt;
    ChromiumManifest manifest;
    if (const auto name = root.find("name"); name != root.end() && name->is_string()) {
        manifest.rawName = name->get<std::string>();
    }
    if (const auto version = root.find("version"); version != root.end() && version->is_string()) {
        manifest.version = version->get<std::string>();
    }
    if (const auto locale = root.find("default_locale"); locale != root.end() && locale->is_string()) {
        manifest.defaultLocale = locale->get<std::string>();
    }
    if (const auto format = root.find("manifest_version"); format != root.end() && format->is_number_integer()) {
        const long long value = format->get<long long>();
        // The range is checked before narrowing: 4294967299 would otherwise typically become 3 and
        // pass for a real manifest version.
        if (value >= INT32_MIN && value <= INT32_MAX) manifest.manifestVersion = static_cast<int>(value);
    }
    manifest.hostPermissions = jsonStrings(root, "host_permissions");
    for (auto& permission : jsonStrings(root, "permissions")) {
        if (permission == "<all_urls>" || permission.find("://") != std::string::npos) {
            manifest.hostPermissions.push_back(std::move(permission));
        } else {
            manifest.permissions.push_back(std::move(permission));
        }
    }
    manifest.iconRelativePath = manifestIconPath(root);
    return manifest;
}

std::string resolveLocalizedName(const std::string& rawName, const std::optional<std::string>& messages) {
    constexpr std::string_view prefix = "__MSG_";
    constexpr std::string_view suffix = "__";
    // The length test keeps prefix and suffix from sharing characters. "__MSG__" has 7 characters
    // and matches both, but the subtraction for the key length below would wrap around.
    if (rawName.size() < prefix.size() + suffix.size() || !rawName.starts_with(prefix) || !rawName.ends_with(suffix)) {
        return rawName;
    }
    if (!messages) return rawName;
    // For "__MSG_appName__" this takes 15 - 6 - 2 = 7 characters from position 6, which is
    // "appName".
    const std::string key = rawName.substr(prefix.size(), rawName.size() - prefix.size() - suffix.size());
    const json root = parsed(*messages);
    if (!root.is_object()) return rawName;
    auto lower = [](std::string text) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which bytes of UTF-8 text can be.
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    // Points into root, so root has to stay alive and unchanged until the message has been copied
    // out.
    const json* entry = nullptr;
    if (const auto exact = root.find(key); exact != root.end() && exact->is_object()) {
        entry = &*exact;
    } else {
        const std::string folded = lower(key);
        for (const auto& [candidate, value] : root.items()) {
            // Both sides are lowered, so "appName" finds "APPNAME". The first match in the
            // object's key order wins.
            if (value.is_object() && lower(candidate) == folded) {
                entry = &value;
                break;
            }
        }
    }
    if (!entry) return rawName;
    const auto message = entry->find("message");
    if (message == entry->end() || !message->is_string()) return rawName;
    return message->get<std::string>();
}

}  // namespace vantry
