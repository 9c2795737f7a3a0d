#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// One home-relative item and the name its finding shows.
struct NamedSubpath {
    std::string subpath;
    std::string name;

    friend bool operator==(const NamedSubpath&, const NamedSubpath&) = default;
};

// A folder holding one folder per app container, and where each container
// keeps its cache. Containers named after a program (snap) are judged by
// that program's name; the others by their bundle identifiers.
struct ContainerCacheSignature {
    std::string root;
    std::string cacheSuffix;
    bool namedByProgram = false;

    friend bool operator==(const ContainerCacheSignature&, const ContainerCacheSignature&) = default;
};

// The places macOS and its own apps use in the home folder, and their Linux
// counterparts where the detectors need rows of their own. Subpaths are
// relative to the scan's home folder, without a leading "/".
namespace CleanAppleSignatures {

inline constexpr std::string_view cachesSubpath = "Library/Caches";
inline constexpr std::string_view iconServicesPrefix = "com.apple.iconservices";
inline constexpr std::string_view trashFolder = ".Trash";
inline constexpr std::string_view logsSubpath = "Library/Logs";
inline constexpr std::string_view diagnosticReportsSubpath = "Library/Logs/DiagnosticReports";
inline constexpr std::string_view crashReporterSubpath = "Library/Application Support/CrashReporter";
inline constexpr std::string_view savedStateSubpath = "Library/Saved Application State";
inline constexpr std::string_view savedStateSuffix = ".savedState";
inline constexpr std::string_view downloadsSubpath = "Downloads";
inline constexpr std::string_view mailBundleID = "com.apple.mail";
inline constexpr std::string_view messagesBundleID = "com.apple.MobileSMS";

// "Library/Containers" and "Library/Group Containers", then the flatpak and
// snap folders of Linux.
const std::vector<ContainerCacheSignature>& containerCaches();
// The two QuickLook rows, then the freedesktop thumbnail cache.
const std::vector<NamedSubpath>& thumbnailCaches();
// Extensions of downloads that never finished, compared lower-cased.
const std::set<std::string>& partialDownloadExtensions();
const std::vector<std::string>& mailDownloadsSubpaths();
const std::vector<NamedSubpath>& messagesCaches();

// Names of folders directly in the user's cache folders that detectors other
// than the app-cache one own: the first folder of every browser cache root
// (the Linux ones from the place table), of every developer and AI tool
// folder and of every thumbnail cache that lies in "Library/Caches" or in
// ".cache". Built once.
const std::set<std::string>& claimedCacheFolders();

}  // namespace CleanAppleSignatures

}  // namespace vantry
