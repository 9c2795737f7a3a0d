/*
 * Turns one Chromium-family data folder into a BrowserOutcome. readBrowser finds the profile
 * folders, decodes "Local State" once for names and accounts, then hands each profile to
 * readProfileExtensions. That step decodes the on/off settings once per profile, chooses one
 * version folder per extension id and lets readExtension build the record. Failing to list the
 * data folder makes the whole browser unreadable, while a failure deeper down only clears
 * `complete` for its profile and the rest is still read. Nothing is kept between calls.
 */
#include "browsers/ChromiumBrowserReader.h"

#include "platform/DisplayFile.h"

#include "browsers/BrowserFolders.h"

#include <algorithm>

namespace vantry::ChromiumBrowserReader {

namespace {

// Without a slash, rfind gives npos and adding 1 wraps to 0, so the whole string is returned.
std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

bool isExtensionID(std::string_view name) {
    return name.size() == 32 && std::all_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'p'; });
}

std::optional<std::vector<std::string>> profileFolders(const std::string& folder) {
    auto subfolders = BrowserFolders::listSubfolders(folder);
    if (!subfolders) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& path : *subfolders) {
        // Either file alone marks a profile, so other subfolders of the data folder drop out here.
        if (BrowserFolders::itemExists(path + "/Preferences") ||
            BrowserFolders::itemExists(path + "/Secure Preferences")) {
            names.push_back(nameOf(path));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> newestVersionFolder(const std::vector<std::string>& versionFolders) {
    std::optional<std::string> newest;
    for (const auto& folder : versionFolders) {
        // A folder without a manifest is passed over first, so a higher number on it cannot hide a
        // lower version that has one.
        if (!BrowserFolders::itemExists(folder + "/manifest.json")) continue;
        // Compares the last path components, as numbers: "10.0" beats "9.0", which plain string
        // order would reverse. The strict test keeps the earlier of two folders that compare
        // equal.
        if (!newest || BrowserFolders::compareNumerically(nameOf(*newest), nameOf(folder)) < 0) newest = folder;
    }
    return newest;
}

std::optional<InstalledExtension> readExtension(const std::string& extensionID, const std::string& versionFolder,
                                                const std::string& profileName, const ChromiumSettings& settings) {
    const auto bytes = BrowserFolders::readJsonBytes(versionFolder + "/manifest.json");
    if (!bytes) return std::nullopt;
    // An unreadable manifest and one that is not a JSON object both end as nullopt, which
    // readProfileExtensions records as an incomplete listing.
    const auto manifest = decodeChromiumManifest(*bytes);
    if (!manifest) return std::nullopt;

    // A locale that would lead out of the version folder is not looked up.
    std::vector<std::string> locales;
    // Order is preference: the manifest's own locale, then the English fallbacks. The first
    // messages file that reads ends the search, even if it turns out to lack the key the name
    // needs.
    if (manifest->defaultLocale) locales.push_back(*manifest->defaultLocale);
    locales.insert(locales.end(), {"en", "en_US"});
    std::optional<std::string> messages;
    for (const auto& locale : locales) {
        if (locale.find('/') != std::string::npos) continue;
        const auto path = BrowserFolders::below(versionFolder, "_locales/" + locale + "/messages.json");
        if (!path) continue;
        if (auto read = BrowserFolders::readJsonBytes(*path)) {
            messages = std::move(read);
            break;
        }
    }

    InstalledExtension extension;
    extension.extensionID = extensionID;
    extension.name = resolveLocalizedName(manifest->rawName, messages);
    extension.version = manifest->version;
    // An id with no settings entry keeps the defaults that InstalledExtension starts with.
    if (const auto state = settings.find(extensionID); state != settings.end()) {
        extension.isEnabled = state->second.isEnabled;
        extension.installSource = state->second.source;
    }
    extension.permissions = manifest->permissions;
    extension.hostPermissions = manifest->hostPermissions;
    extension.manifestVersion = manifest->manifestVersion;
    extension.profileName = profileName;
    extension.sizeOnDisk = BrowserFolders::folderByteTotal(versionFolder);
    extension.folderPath = versionFolder;
    if (manifest->iconRelativePath) {
        std::string_view relative = *manifest->iconRelativePath;
        // A leading slash means the extension's root, so "/icons/a.png" is looked up as
        // "icons/a.png" below the version folder.
        if (relative.starts_with('/')) relative.remove_prefix(1);
        // An icon named outside the version folder, or reached through a
        // link, is no icon.
        if (const auto path = BrowserFolders::below(versionFolder, relative);
            path && DisplayFile::open(versionFolder, relative)) {
            extension.iconPath = *path;
        }
    }
    extension.updatedAt = BrowserFolders::folderModificationDate(versionFolder);
    return extension;
}

ProfileExtensions readProfileExtensions(const std::string& profileFolder, const std::string& profileName,
                                        const ChromiumSettingsParser& parseSettings) {
    ProfileExtensions result;
    const std::string extensionsFolder = profileFolder + "/Extensions";
    // A profile with no Extensions folder is a complete, empty result; one whose folder exists but
    // cannot be listed is incomplete. readBrowser reports a count of 0 for the first and no count
    // for the second.
    if (!BrowserFolders::isFolder(extensionsFolder)) return result;
    const auto listed = BrowserFolders::listSubfolders(extensionsFolder);
    if (!listed) {
        result.complete = false;
        return result;
    }
    std::vector<std::string> idFolders;
    for (const auto& path : *listed) {
        // Other folders beside the id folders are ignored and do not make the result incomplete.
        if (isExtensionID(nameOf(path))) idFolders.push_back(path);
    }
    // The settings are only used for the ids found, so without ids the preferences files are not
    // opened.
    if (idFolders.empty()) return result;

    // The first preferences file that reads is the one decoded. Builds
    // differ in which file keeps the settings, so when "Secure Preferences"
    // holds none, "Preferences" is read too.
    ChromiumSettings settings;
    const std::string files[] = {profileFolder + "/Secure Preferences", profileFolder + "/Preferences"};
    for (std::size_t i = 0; i < 2; ++i) {
        if (!BrowserFolders::itemExists(files[i])) continue;
        auto bytes = BrowserFolders::readJsonBytes(files[i]);
        if (!bytes) continue;
        // Calling an empty std::function throws, so without a parser the settings stay empty and
        // the extensions are still listed.
        if (parseSettings) settings = parseSettings(*bytes);
        // The i == 0 test limits the second look to "Secure Preferences"; when the loop has
        // already reached "Preferences", reading it again would give nothing new. The break below
        // then ends the loop whether or not settings were found.
        if (settings.empty() && i == 0 && parseSettings) {
            if (auto other = BrowserFolders::readJsonBytes(files[1])) settings = parseSettings(*other);
        }
        break;
    }

    for (const auto& idFolder : idFolders) {
        const auto versions = BrowserFolders::listSubfolders(idFolder);
        // One bad id folder costs only its own extension; the loop goes on with the others.
        if (!versions) {
            result.complete = false;
            continue;
        }
        const auto version = newestVersionFolder(*versions);
        // No version folder holds a manifest, so there is no extension to report and the listing
        // still counts as complete.
        if (!version) continue;
        auto extension = readExtension(nameOf(idFolder), *version, profileName, settings);
        if (!extension) {
            result.complete = false;
            continue;
        }
        result.extensions.push_back(std::move(*extension));
    }
    return result;
}

BrowserOutcome readBrowser(const BrowserDescriptor& descriptor, const std::string& folder,
                           const ChromiumSettingsParser& parseSettings) {
    const auto names = profileFolders(folder);
    if (!names) return BrowserOutcome::unreadable();
    // Stays empty when "Local State" is missing or unreadable. Profiles then take their names from
    // the folder, have no account, and none is active.
    ChromiumLocalState localState;
    if (BrowserFolders::itemExists(folder + "/Local State")) {
        if (auto bytes = BrowserFolders::readJsonBytes(folder + "/Local State")) localState = decodeLocalState(*bytes);
    }

    DetectedBrowser browser{descriptor.id, descriptor.name, descriptor.bundleID, BrowserEngine::chromium, {}, {}};
    for (const auto& name : *names) {
        const std::string profileFolder = folder + "/" + name;
        auto read = readProfileExtensions(profileFolder, name, parseSettings);
        const int added = static_cast<int>(read.extensions.size());
        for (auto& extension : read.extensions) {
            // readExtension is not given the descriptor, so the owning browser is filled in here.
            extension.browserID = descriptor.id;
            browser.extensions.push_back(std::move(extension));
        }
        BrowserProfile profile;
        profile.directoryName = name;
        const auto info = localState.profiles.find(name);
        // The entry may exist without a usable name. The display name then comes from the folder,
        // but the account fields below are still taken from the entry.
        if (info != localState.profiles.end() && info->second.displayName) {
            profile.displayName = *info->second.displayName;
        } else {
            profile.displayName = BrowserFolders::profileDisplayName(name);
        }
        if (info != localState.profiles.end()) {
            profile.accountEmail = info->second.accountEmail;
            profile.accountFullName = info->second.accountFullName;
        }
        profile.isActive = localState.lastUsed && *localState.lastUsed == name;
        profile.lastActiveAt = BrowserFolders::folderModificationDate(profileFolder);
        profile.extensionsListed = added;
        // extensionsListed is what was read, extensionCount the number known to be right. With
        // three id folders of which one has an unreadable manifest, extensionsListed is 2 and
        // extensionCount stays unset.
        if (read.complete) profile.extensionCount = added;
        browser.profiles.push_back(std::move(profile));
    }
    return BrowserOutcome::read(std::move(browser));
}

}  // namespace vantry::ChromiumBrowserReader
