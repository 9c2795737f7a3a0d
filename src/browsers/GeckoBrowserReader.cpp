/*
 * Builds a DetectedBrowser from Firefox profile folders for two disk layouts. readBrowser takes
 * the subfolders of "Profiles", while readProfilesFolder gathers candidates from profiles.ini and
 * the folder itself and removes duplicates. Both pass each profile to readProfile, which appends
 * to the browser being built, and both sort the profiles at the end. readProfile gets its
 * extensions from decodeAddons, which keeps the records that decodeAddon accepts. Failing to list
 * the profiles' parent folder is what makes the outcome unreadable.
 */
#include "browsers/GeckoBrowserReader.h"

#include "browsers/BrowserFolders.h"
#include "browsers/ChromiumFiles.h"
#include "platform/KeyFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

namespace vantry::GeckoBrowserReader {

namespace {

using nlohmann::json;

// A value that is not a boolean counts as missing and gives the fallback.
bool flag(const json& record, const char* key, bool fallback) {
    const auto found = record.find(key);
    return found != record.end() && found->is_boolean() ? found->get<bool>() : fallback;
}

std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// One profile folder into its profile and extensions.
void readProfile(const std::string& folder, const std::string& directoryName, const BrowserDescriptor& descriptor,
                 DetectedBrowser& browser) {
    BrowserProfile profile;
    profile.directoryName = directoryName;
    // directoryName can be a path of several parts, as readProfilesFolder passes it, so the
    // display name is made from the last part of the folder alone.
    profile.displayName = BrowserFolders::profileDisplayName(nameOf(folder));
    profile.lastActiveAt = BrowserFolders::folderModificationDate(folder);
    // If the file exists but cannot be read, the profile is still added, with extensionCount unset
    // to tell it from a profile known to have none.
    if (auto bytes = BrowserFolders::readJsonBytes(folder + "/extensions.json")) {
        auto extensions = decodeAddons(*bytes, directoryName);
        profile.extensionCount = static_cast<int>(extensions.size());
        profile.extensionsListed = *profile.extensionCount;
        for (auto& extension : extensions) {
            extension.browserID = descriptor.id;
            browser.extensions.push_back(std::move(extension));
        }
    }
    browser.profiles.push_back(std::move(profile));
}

DetectedBrowser emptyBrowser(const BrowserDescriptor& descriptor) {
    return {descriptor.id, descriptor.name, descriptor.bundleID, BrowserEngine::gecko, {}, {}};
}

void sortProfiles(DetectedBrowser& browser) {
    std::stable_sort(browser.profiles.begin(), browser.profiles.end(),
                     [](const BrowserProfile& a, const BrowserProfile& b) { return a.directoryName < b.directoryName; });
}

// The real folder, or "" when it cannot be resolved.
std::string realFolder(const std::string& path) {
    // The error_code overload reports a missing or unresolvable path without throwing. canonical
    // also follows links, which makes the result usable for comparing folders.
    std::error_code error;
    auto real = std::filesystem::canonical(path, error);
    return error ? std::string() : real.string();
}

}  // namespace

ExtensionInstallSource installSource(const json& record) {
    // Checked before the signature, so an add-on installed from outside counts as sideloaded even
    // when it is signed.
    if (flag(record, "foreignInstall", false)) return ExtensionInstallSource::sideloaded;
    const auto signedState = record.find("signedState");
    // Zero, negative and missing states all fall through to unknown.
    if (signedState != record.end() && signedState->is_number_integer() && signedState->get<long long>() >= 1) {
        return ExtensionInstallSource::store;
    }
    return ExtensionInstallSource::unknown;
}

std::optional<InstalledExtension> decodeAddon(const json& record, const std::string& profileName) {
    if (!record.is_object()) return std::nullopt;
    const auto type = record.find("type");
    const auto location = record.find("location");
    const auto id = record.find("id");
    // This and the next two checks turn away records that are not extensions, sit outside the
    // profile's own location or lack a string id. decodeAddons leaves such records out and goes on
    // with the next.
    if (type == record.end() || !type->is_string() || type->get<std::string>() != "extension") return std::nullopt;
    if (location == record.end() || !location->is_string() || location->get<std::string>() != "app-profile") {
        return std::nullopt;
    }
    if (id == record.end() || !id->is_string()) return std::nullopt;

    InstalledExtension extension;
    extension.extensionID = id->get<std::string>();
    // The id is set first as a fallback, and the name under defaultLocale replaces it when there
    // is one.
    extension.name = extension.extensionID;
    if (const auto locale = record.find("defaultLocale"); locale != record.end() && locale->is_object()) {
        if (const auto name = locale->find("name"); name != locale->end() && name->is_string()) {
            extension.name = name->get<std::string>();
        }
    }
    if (const auto version = record.find("version"); version != record.end() && version->is_string()) {
        extension.version = version->get<std::string>();
    }
    // The fallbacks differ so that a record with none of the three flags counts as enabled. One
    // contrary flag is enough to disable: active true with appDisabled true gives false.
    extension.isEnabled = flag(record, "active", true) && !flag(record, "userDisabled", false) &&
                          !flag(record, "appDisabled", false);
    // Taken from the grants recorded for the add-on. Without such an object both lists keep their
    // initial state.
    if (const auto granted = record.find("userPermissions"); granted != record.end() && granted->is_object()) {
        extension.permissions = jsonStrings(*granted, "permissions");
        extension.hostPermissions = jsonStrings(*granted, "origins");
    }
    extension.installSource = installSource(record);
    extension.profileName = profileName;
    // The value is in milliseconds, so 1500 becomes 1.5 seconds after Date's epoch. is_number
    // accepts integers and fractions alike, hence the read as double.
    if (const auto updated = record.find("updateDate"); updated != record.end() && updated->is_number()) {
        const double milliseconds = updated->get<double>();
        // Beyond a few hundred thousand years a date means nothing.
        if (std::isfinite(milliseconds) && std::abs(milliseconds) < 1e16) {
            extension.updatedAt = Date(std::chrono::duration_cast<Date::duration>(
                std::chrono::duration<double, std::milli>(milliseconds)));
        }
    }
    return extension;
}

std::vector<InstalledExtension> decodeAddons(std::string_view bytes, const std::string& profileName) {
    const json root = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!root.is_object()) return {};
    const auto addons = root.find("addons");
    if (addons == root.end() || !addons->is_array()) return {};
    // The list is taken whole or not at all: one element that is not an object empties the result.
    // An object that decodeAddon turns down costs only itself.
    if (!std::all_of(addons->begin(), addons->end(), [](const json& record) { return record.is_object(); })) return {};
    std::vector<InstalledExtension> result;
    for (const auto& record : *addons) {
        if (auto extension = decodeAddon(record, profileName)) result.push_back(std::move(*extension));
    }
    return result;
}

BrowserOutcome readBrowser(const BrowserDescriptor& descriptor, const std::string& folder) {
    const std::string profiles = folder + "/Profiles";
    // No "Profiles" folder means a browser with no profiles, which is a successful read. One that
    // exists but cannot be listed is unreadable.
    if (!BrowserFolders::isFolder(profiles)) return BrowserOutcome::read(emptyBrowser(descriptor));
    const auto subfolders = BrowserFolders::listSubfolders(profiles);
    if (!subfolders) return BrowserOutcome::unreadable();
    DetectedBrowser browser = emptyBrowser(descriptor);
    for (const auto& path : *subfolders) {
        if (!BrowserFolders::itemExists(path + "/extensions.json")) continue;
        readProfile(path, nameOf(path), descriptor, browser);
    }
    sortProfiles(browser);
    return BrowserOutcome::read(std::move(browser));
}

BrowserOutcome readProfilesFolder(const BrowserDescriptor& descriptor, const std::string& folder) {
    const auto subfolders = BrowserFolders::listSubfolders(folder);
    if (!subfolders) return BrowserOutcome::unreadable();
    // Resolved once for the containment test below. If this fails, no path from profiles.ini is
    // accepted, and the direct subfolders are still tried.
    const std::string realRoot = realFolder(folder);

    // Relative paths of the candidate profiles, profiles.ini's first.
    std::vector<std::string> candidates;
    if (auto ini = readKeyFile(folder + "/profiles.ini")) {
        for (const auto& [group, keys] : *ini) {
            if (!group.starts_with("Profile")) continue;
            const auto path = keys.find("Path");
            if (path == keys.end() || path->second.empty()) continue;
            const auto relative = keys.find("IsRelative");
            // A group without IsRelative is handled as an absolute path.
            const bool isRelative = relative != keys.end() && relative->second == "1";
            std::optional<std::string> relativePath;
            if (isRelative) {
                if (BrowserFolders::below(folder, path->second)) {
                    // Normalised so that directoryName has one spelling: "./x/../a" becomes "a".
                    relativePath = std::filesystem::path(path->second).lexically_normal().generic_string();
                }
            } else {
                // Works on the text alone, without the disk. With the folder "/d/ff", the path
                // "/d/ff/a" gives "a", "/d/other" gives "../other" and the folder itself gives
                // ".". A path that is not absolute gives an empty result; of these only "a" is
                // kept.
                const auto inside = std::filesystem::path(path->second).lexically_normal().lexically_relative(folder);
                const std::string text = inside.generic_string();
                if (!text.empty() && text != "." && !text.starts_with("..")) relativePath = text;
            }
            if (!relativePath) continue;
            const std::string absolute = folder + "/" + *relativePath;
            // A link that leads out of the folder is no profile of it.
            const std::string real = realFolder(absolute);
            // The slash added to the root matters: without it "/d/ff-old" would pass as lying
            // inside "/d/ff". It also rules out a link that resolves to the root itself.
            if (real.empty() || realRoot.empty() || !BrowserFolders::isFolder(absolute) ||
                !(real.starts_with(realRoot + "/"))) {
                continue;
            }
            candidates.push_back(*relativePath);
        }
    }
    // Added after the profiles.ini entries, because the first candidate for a folder decides its
    // directoryName.
    for (const auto& path : *subfolders) candidates.push_back(nameOf(path));

    DetectedBrowser browser = emptyBrowser(descriptor);
    // Holds resolved paths, so two names for one folder give one profile. If profiles.ini names
    // "Profiles/a" and a direct subfolder "b" links to it, the profile appears once, as
    // "Profiles/a".
    std::set<std::string> seen;
    for (const auto& relative : candidates) {
        const std::string absolute = folder + "/" + relative;
        const std::string real = realFolder(absolute);
        if (real.empty() || !seen.insert(real).second) continue;
        if (!BrowserFolders::itemExists(absolute + "/extensions.json")) continue;
        readProfile(absolute, relative, descriptor, browser);
    }
    // Candidate order has done its work by now, so sorting changes only the order of the profiles
    // and not which name was kept.
    sortProfiles(browser);
    return BrowserOutcome::read(std::move(browser));
}

}  // namespace vantry::GeckoBrowserReader
