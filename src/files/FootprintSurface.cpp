/*
 * Builds the catalogue of folders where apps leave files and answers questions about it. catalog()
 * turns the fixed table into surfaces for one home folder and adds the per-user folders the system
 * reports. places() expands the doorway surfaces into their entries, while outOfReachDomains()
 * asks the helper's screen which privileged domains it can work in. The overloads that take a home
 * path build the catalogue and pass it on to those that take a catalogue.
 */
#include "files/FootprintSurface.h"

#include "platform/PathResolution.h"
#include "platform/SystemRoot.h"

#include <dirent.h>
#include <unistd.h>

#include <unicode/unistr.h>

#include <memory>

namespace vantry {

namespace {

// The rows below are filled by position, so the order of these fields matters; a row that stops
// early takes the defaults: unprivileged, all entries, no doorway.
struct FixedSurface {
    const char* path;  // "~" stands for the home folder
    const char* domain;
    CandidateSurface nameClass;
    bool privileged = false;
    bool resolvesContainerMetadata = false;
    SurfaceEntries entries = SurfaceEntries::all;
    bool isDoorway = false;
};

constexpr auto appPrivate = CandidateSurface::appPrivate;
constexpr auto shared = CandidateSurface::shared;

// The row order is the catalogue order. A domain may stand in several rows, as "Crash Report" does
// for the home and the system folder, and outOfReachDomains() then judges those rows together.
const FixedSurface kFixedSurfaces[] = {
    {"~/Library/Application Support", "Application Support", appPrivate},
    {"~/Library/Application Support/CrashReporter", "Crash Report", shared},
    {"~/Library/Application Scripts", "Application Scripts", appPrivate},
    {"~/Library/Containers", "Container", shared, false, true},
    {"~/Library/Group Containers", "Group Container", shared},
    {"~/Library/Caches", "Cache", shared},
    {"~/Library/HTTPStorages", "HTTP Storage", shared},
    {"~/Library/WebKit", "WebKit", shared},
    {"~/Library/Cookies", "Cookies", shared},
    {"~/Library/Preferences", "Preference", shared},
    {"~/Library/Preferences/ByHost", "Preference (ByHost)", shared},
    {"~/Library/SyncedPreferences", "Synced Preference", shared},
    {"~/Library/Saved Application State", "Saved State", shared},
    {"~/Library/Autosave Information", "Autosave", shared},
    {"~/Library/Logs", "Log", shared},
    {"~/Library/Logs/DiagnosticReports", "Diagnostic Report", shared},
    {"~/Library/LaunchAgents", "Launch Agent", shared},
    {"~/Library/Internet Plug-Ins", "Internet Plug-In", shared},
    {"~/Library/PreferencePanes", "Preference Pane", shared},
    {"~/Library/Services", "Service", shared},
    {"~/Library/QuickLook", "Quick Look Extension", shared},
    {"~/Library/Metadata/CoreSpotlight", "Search Index", shared},
    {"~/.config", "Config", shared},
    {"~", "Home Folder Item", appPrivate, false, false, SurfaceEntries::hiddenOnly, true},
    {"~/Library", "App Data Folder Item", appPrivate, false, false, SurfaceEntries::visibleOnly, true},
    {"/Library/Application Support", "Application Support (system)", appPrivate, true},
    {"/Library/Application Support/CrashReporter", "Crash Report", shared, true},
    {"/Library/Caches", "Cache (system)", shared, true},
    {"/Library/Extensions", "Kernel Extension", shared, true},
    {"/Library/Internet Plug-Ins", "Internet Plug-In (system)", shared, true},
    {"/Library/LaunchAgents", "Launch Agent (system)", shared, true},
    {"/Library/LaunchDaemons", "Launch Daemon", shared, true},
    {"/Library/Logs", "Log (system)", shared, true},
    {"/Library/Logs/DiagnosticReports", "Diagnostic Report (system)", shared, true},
    {"/Library/Preferences", "Preference (system)", shared, true},
    {"/Library/PrivilegedHelperTools", "Privileged Helper", shared, true},
    {"/Library/QuickLook", "Quick Look Extension (system)", shared, true},
    {"/private/var/db/receipts", "Install Receipt", shared, true},
};

bool admits(SurfaceEntries entries, const std::string& name) {
    switch (entries) {
        case SurfaceEntries::all:
            return true;
        case SurfaceEntries::hiddenOnly:
            // "." and ".." begin with a dot as well, so they have to be ruled out by name.
            return name.starts_with('.') && name != "." && name != "..";
        case SurfaceEntries::visibleOnly:
            return !name.starts_with('.');
    }
    // Reached only by a value outside the enum, which admits nothing.
    return false;
}

}  // namespace

std::optional<std::string> FootprintSurface::configurationString(int name, const ConfigurationReader& reader) {
    // The first call passes no buffer and only asks for the length, which for confstr includes the
    // closing NUL. A length of 1 is therefore an empty string and ends as absent below.
    std::size_t length = reader(name, nullptr, 0);
    if (length < 1) return std::nullopt;
    std::string buffer(length, '\0');
    if (reader(name, buffer.data(), buffer.size()) < 1) return std::nullopt;
    // Cuts the closing NUL and anything after it: a reported length of 6 for "/tmp/" leaves 5
    // characters. The scan ends even if the reader wrote no NUL, as std::string keeps one behind
    // its last character.
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    std::string text;
    icu::UnicodeString::fromUTF8(buffer).toUTF8String(text);  // invalid bytes become U+FFFD
    if (text.empty()) return std::nullopt;
    return text;
}

FootprintSurface::UserFolders FootprintSurface::systemUserFolders() {
    // Linux reports neither name; confstr answers EINVAL and both stay absent.
    auto reader = [](int name, char* buffer, std::size_t length) { return ::confstr(name, buffer, length); };
    return {configurationString(kUserCacheFolderName, reader), configurationString(kUserTempFolderName, reader)};
}

std::vector<FootprintSurface> FootprintSurface::catalog(const std::string& home) {
    return catalog(home, systemUserFolders());
}

std::vector<FootprintSurface> FootprintSurface::catalog(const std::string& home, const UserFolders& userFolders) {
    std::vector<FootprintSurface> surfaces;
    surfaces.reserve(std::size(kFixedSurfaces) + 2);
    for (const auto& fixed : kFixedSurfaces) {
        std::string_view path = fixed.path;
        FootprintSurface surface;
        // Only the "~" is replaced: with home "/home/u", "~/Library/Logs" becomes
        // "/home/u/Library/Logs" and "~" alone becomes "/home/u". Other paths go through the
        // system root.
        surface.path = path.starts_with('~') ? home + std::string(path.substr(1)) : SystemRoot::resolve(path);
        surface.domain = fixed.domain;
        surface.resolvesContainerMetadata = fixed.resolvesContainerMetadata;
        surface.nameClass = fixed.nameClass;
        surface.privileged = fixed.privileged;
        surface.entries = fixed.entries;
        surface.isDoorway = fixed.isDoorway;
        surfaces.push_back(std::move(surface));
    }
    // Only path and domain are given, so these surfaces are unprivileged, of the shared name class
    // and no doorway.
    if (userFolders.cache) surfaces.push_back({*userFolders.cache, "Darwin Cache"});
    if (userFolders.temp) surfaces.push_back({*userFolders.temp, "Darwin Temp"});
    return surfaces;
}

std::vector<std::string> FootprintSurface::paths(const std::string& home) {
    std::vector<std::string> result;
    for (auto& surface : catalog(home)) result.push_back(std::move(surface.path));
    return result;
}

std::vector<std::string> FootprintSurface::places(const std::string& home) { return places(catalog(home)); }

std::vector<std::string> FootprintSurface::places(const std::vector<FootprintSurface>& catalog) {
    std::set<std::string> surfacePaths;
    // All surface paths are gathered before any doorway is expanded, because an entry may match a
    // surface that comes later in the catalogue. Both sides of the comparison are standardized;
    // the returned places keep their spelling.
    for (const auto& surface : catalog) surfacePaths.insert(standardizePath(surface.path));
    std::vector<std::string> result;
    for (const auto& surface : catalog) {
        if (!surface.isDoorway) {
            result.push_back(surface.path);
            continue;
        }
        for (const auto& name : listFolderNames(surface.path)) {
            if (!admits(surface.entries, name)) continue;
            // A doorway path that ends in a slash, such as a home of "/", must not get a second
            // one.
            std::string place = surface.path.ends_with('/') ? surface.path + name : surface.path + "/" + name;
            // In the home folder ".config" is skipped, having a row of its own, while another
            // hidden entry is listed. Only an exact match is left out: "~/Library/Metadata" is
            // still a place although "CoreSpotlight" inside it is a surface.
            if (surfacePaths.contains(standardizePath(place))) continue;
            result.push_back(std::move(place));
        }
    }
    return result;
}

std::string FootprintSurface::reachabilityProbePath(const std::string& surfacePath) {
    std::string systemPath = SystemRoot::systemPath(surfacePath);
    // Removes the 8 characters of "/private" and keeps the slash after them, so
    // "/private/var/db/receipts" is asked about as "/var/db/receipts/.vantry-reachability-probe".
    if (systemPath.starts_with("/private/")) systemPath.erase(0, std::string_view("/private").size());
    if (!systemPath.ends_with('/')) systemPath.push_back('/');
    return systemPath + kReachabilityProbeName;
}

std::set<std::string> FootprintSurface::outOfReachDomains(const std::string& home,
                                                          const SupportFileScreen& helperAllows) {
    return outOfReachDomains(catalog(home), helperAllows);
}

std::set<std::string> FootprintSurface::outOfReachDomains(const std::vector<FootprintSurface>& catalog,
                                                          const SupportFileScreen& helperAllows) {
    std::set<std::string> unreachable;
    // Every domain starts as unreachable and is struck off at its first reachable surface, so one
    // such surface is enough for the whole domain.
    for (const auto& surface : catalog) unreachable.insert(surface.domain);
    for (const auto& surface : catalog) {
        // Once a domain is struck off, the helper is not asked about its other surfaces. "Crash
        // Report" is settled by its unprivileged home folder, which comes first in the table.
        if (!unreachable.contains(surface.domain)) continue;
        // With an empty screen no privileged surface is reachable, and the result is the domains
        // that have only privileged ones, such as "Kernel Extension".
        bool reachable = !surface.privileged || (helperAllows && helperAllows(reachabilityProbePath(surface.path)));
        if (reachable) unreachable.erase(surface.domain);
    }
    return unreachable;
}

}  // namespace vantry
